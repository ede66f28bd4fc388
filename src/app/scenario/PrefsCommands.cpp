// Script commands on the two preference stores.
#include "app/scenario/Runner.h"
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsFaultVfs.h"
#include "services/prefs/PrefsStorage.h"
#include "services/prefs/SecurePrefs.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace app::scenario {
namespace {

using services::PlainPrefs;
using services::SecurePrefs;

// The stores keep 32-bit integers and single-precision floats.
bool ReadInt(const Word& word, int& out, Failure& f) {
    // The word is read into 64 bits first, so the range test sees the true number before it is
    // narrowed: 2147483648 is refused here instead of wrapping to a negative int. `out` is left
    // alone on failure.
    std::int64_t wide = 0;
    if (!ReadInteger(word, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                     "an integer", wide, f)) {
        return false;
    }
    out = static_cast<int>(wide);
    return true;
}

// The number stays a double; only its range is that of a float. 1e39 is refused, so the cast in
// SetPref cannot overflow, while ExpectPref still compares with the number as the script wrote it.
bool ReadFloat(const Word& word, double& out, Failure& f) {
    constexpr double most = std::numeric_limits<float>::max();
    return ReadNumber(word, -most, most, "a float", out, f);
}

bool ReadDouble(const Word& word, double& out, Failure& f) {
    constexpr double most = std::numeric_limits<double>::max();
    return ReadNumber(word, -most, most, "a number", out, f);
}

bool ReadBool(const Word& word, bool& out, Failure& f) {
    int index = 0;
    if (!ReadKeyword(word, {"true", "1", "false", "0"}, index, f)) {
        return false;
    }
    // The keyword's place in the list gives the value: "true" and "1" are 0 and 1, "false" and "0"
    // are 2 and 3. Reordering the list changes what a script means.
    out = index < 2;
    return true;
}

std::string FormatDouble(double value) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    // It adds no closing zero, so the string is cut at result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// One set of types for both stores: Float belongs to the plain store, Bool and Double to the
// secure one. ReadTyped keeps them apart, so the handlers' default branches see String alone.
enum class ValueType { Int, Float, String, Bool, Double, Absent };

// A typed value of either store, as its words give it: TYPE KEY VALUE from word 2.
struct PrefArgs {
    // `type` says which field counts. `number` serves both Float and Double; a string has no
    // field, and the handlers take it from word 4.
    ValueType type = ValueType::String;
    int intValue = 0;
    bool boolValue = false;
    double number = 0;
};

// Reads "TYPE KEY VALUE" (and "absent KEY" where `absent` is allowed) of the plain store
// (int|float|string) or the secure one (int|bool|double|string).
bool ReadTyped(const Command& c, bool secure, bool absent, PrefArgs& args, Failure& f) {
    // Four words can only be the absent form, as the typed one has five. `expect pref int coins`
    // has a fitting word count and is caught here, with "absent" as what was expected.
    if (absent && c.Size() == 4) {
        int index = 0;
        args.type = ValueType::Absent;
        return ReadKeyword(c.WordAt(2), {"absent"}, index, f);
    }
    int index = 0;
    if (secure) {
        // `types` must keep the order of the keywords below, since the keyword's index picks the
        // entry: "double" gives 2, and types[2] is Double.
        static constexpr ValueType types[] = {ValueType::Int, ValueType::Bool, ValueType::Double,
                                              ValueType::String};
        if (!ReadKeyword(c.WordAt(2), {"int", "bool", "double", "string"}, index, f)) {
            return false;
        }
        args.type = types[index];
    } else {
        static constexpr ValueType types[] = {ValueType::Int, ValueType::Float, ValueType::String};
        if (!ReadKeyword(c.WordAt(2), {"int", "float", "string"}, index, f)) {
            return false;
        }
        args.type = types[index];
    }
    const Word& value = c.WordAt(4);
    switch (args.type) {
    case ValueType::Int:
        return ReadInt(value, args.intValue, f);
    case ValueType::Float:
        return ReadFloat(value, args.number, f);
    case ValueType::Double:
        return ReadDouble(value, args.number, f);
    case ValueType::Bool:
        return ReadBool(value, args.boolValue, f);
    default:
        return true;
    }
}

bool ReadSetPref(const Command& c, PrefArgs& args, Failure& f) {
    return ReadTyped(c, false, false, args, f);
}

bool ReadSetSecure(const Command& c, PrefArgs& args, Failure& f) {
    return ReadTyped(c, true, false, args, f);
}

bool ReadExpectPref(const Command& c, PrefArgs& args, Failure& f) {
    return ReadTyped(c, false, true, args, f);
}

bool ReadExpectSecure(const Command& c, PrefArgs& args, Failure& f) {
    return ReadTyped(c, true, true, args, f);
}

bool SetPref(Runner&, const Command& c, const PrefArgs& args, Failure&) {
    const std::string& key = c.At(3);
    switch (args.type) {
    case ValueType::Int:
        PlainPrefs::SetInt(key, args.intValue);
        break;
    case ValueType::Float:
        PlainPrefs::SetFloat(key, static_cast<float>(args.number));
        break;
    default:
        PlainPrefs::SetString(key, c.At(4));
        break;
    }
    // The answer is true whatever becomes of the save; a script that cares follows with `expect
    // saving`.
    PlainPrefs::Save();
    return true;
}

bool SetSecure(Runner&, const Command& c, const PrefArgs& args, Failure&) {
    const std::string& key = c.At(3);
    // Written enciphered, as the game writes its balances, so the game reads them back.
    SecurePrefs::EncryptScope encrypt(true);
    // `encrypt` lives to the end of the function, so the setter and the Save below both run under
    // it.
    switch (args.type) {
    case ValueType::Int:
        SecurePrefs::SetInt(key, args.intValue);
        break;
    case ValueType::Bool:
        SecurePrefs::SetBool(key, args.boolValue);
        break;
    case ValueType::Double:
        SecurePrefs::SetDouble(key, args.number);
        break;
    default:
        SecurePrefs::SetString(key, c.At(4));
        break;
    }
    SecurePrefs::Save();
    return true;
}

bool ExpectPref(Runner&, const Command& c, const PrefArgs& args, Failure& f) {
    const std::string& key = c.At(3);
    if (args.type == ValueType::Absent) {
        return ExpectEqual("absent", PlainPrefs::HasKey(key) ? "present" : "absent", f);
    }
    // Presence is tested before a getter is called, so whatever a getter gives for a missing key
    // cannot pass for a stored value.
    if (!PlainPrefs::HasKey(key)) {
        f = Failure{c.At(4), "absent"};
        return false;
    }
    switch (args.type) {
    case ValueType::Int:
        return ExpectEqual(c.At(4), std::to_string(PlainPrefs::GetInt(key)), f);
    case ValueType::Float: {
        const float got = PlainPrefs::GetFloat(key);
        // A float rounds what the script wrote: 0.1 is kept as about 0.1000000015. The allowance
        // is 1e-6 for numbers up to 1 and grows with larger ones, so an expected 1000000 accepts a
        // difference of 1.
        if (std::abs(got - args.number) > 1e-6 * std::max(1.0, std::abs(args.number))) {
            f = Failure{c.At(4), FormatDouble(got)};
            return false;
        }
        return true;
    }
    default:
        return ExpectEqual(c.At(4), PlainPrefs::GetString(key), f);
    }
}

bool ExpectSecure(Runner&, const Command& c, const PrefArgs& args, Failure& f) {
    const std::string& key = c.At(3);
    if (args.type == ValueType::Absent) {
        return ExpectEqual("absent", SecurePrefs::HasKey(key) ? "present" : "absent", f);
    }
    if (!SecurePrefs::HasKey(key)) {
        f = Failure{c.At(4), "absent"};
        return false;
    }
    switch (args.type) {
    case ValueType::Int:
        return ExpectEqual(c.At(4), std::to_string(SecurePrefs::GetInt(key)), f);
    case ValueType::Bool:
        return ExpectEqual(c.At(4), SecurePrefs::GetBool(key) ? "true" : "false", f);
    case ValueType::Double: {
        const double got = SecurePrefs::GetDouble(key);
        // A double needs no room for rounding to a float, so the allowance is a thousand times
        // tighter than in ExpectPref: an expected 2000000 accepts a difference of 0.002.
        if (std::abs(got - args.number) > 1e-9 * std::max(1.0, std::abs(args.number))) {
            f = Failure{c.At(4), FormatDouble(got)};
            return false;
        }
        return true;
    }
    default:
        return ExpectEqual(c.At(4), SecurePrefs::GetString(key), f);
    }
}

// disk full [BYTES]: the saved state's disk fills once BYTES more bytes (0 when not given)
// have been written; disk free: it has room again.
bool ReadDisk(const Command& c, std::optional<std::uint64_t>& limit, Failure& f) {
    int index = 0;
    if (!ReadKeyword(c.WordAt(1), {"full", "free"}, index, f)) {
        return false;
    }
    // `disk free` leaves `limit` empty, which lifts the limit, unlike the 0 that a bare `disk
    // full` gives. The usage lets a `disk` line have three words, so `disk free 100` is turned
    // away here.
    if (index == 1) {
        return c.Size() == 2 || Usage("disk full [BYTES] | disk free", f, c);
    }
    std::int64_t bytes = 0;
    if (c.Size() == 3 &&
        !ReadInteger(c.WordAt(2), 0, std::numeric_limits<int>::max(), "BYTES", bytes, f)) {
        return false;
    }
    limit = static_cast<std::uint64_t>(bytes);
    return true;
}

bool Disk(Runner&, const Command&, const std::optional<std::uint64_t>& limit, Failure&) {
    services::PrefsFaultVfs::LimitWrites(limit);
    return true;
}

// expect saving ok|failing: whether the last save with writes to commit failed, and how
// many writes wait ("failing 3").
bool ReadSaving(const Command& c, int& index, Failure& f) {
    // ExpectSaving compares the word itself and ignores the index; reading it refuses a misspelt
    // state before the script starts.
    return ReadKeyword(c.WordAt(2), {"ok", "failing"}, index, f);
}

bool ExpectSaving(Runner&, const Command& c, const int&, Failure& f) {
    const bool failing = services::PrefsStorage::SavesFailing();
    const std::size_t pending = services::PrefsStorage::PendingWriteCount();
    // On a mismatch ExpectEqual has set `found`, then the comma expression adds the count and
    // gives false, as in "failing (3 writes pending)". On a match the right side is skipped and
    // `f` stays untouched.
    return ExpectEqual(c.At(2), failing ? "failing" : "ok", f) ||
           (f.found += " (" + std::to_string(pending) + " writes pending)", false);
}

void DumpStores(Runner&, std::ostream& out) {
    // The list is gone through once for each store, so entries come out grouped even if List mixes
    // them. An empty store still shows its heading.
    for (const bool secure : {false, true}) {
        out << (secure ? "== secure store\n" : "== plain store\n");
        for (const auto& item : services::PrefsStorage::List()) {
            if (item.secure != secure) {
                continue;
            }
            out << "  " << item.key << " (" << item.type << (item.enciphered ? ", enciphered" : "")
                << (item.pending ? ", not saved yet" : "") << ") = " << item.value << "\n";
        }
    }
}

// AddCommand deduces the argument type from reader and handler together, so the two must name the
// same type: PrefArgs, the optional limit or int.
const bool registered = [] {
    AddDumpSection(DumpStores);
    AddCommand("set pref", ReadSetPref, SetPref, "set pref int|float|string KEY VALUE");
    AddCommand("set secure", ReadSetSecure, SetSecure,
               "set secure int|bool|double|string KEY VALUE");
    AddCommand("expect pref", ReadExpectPref, ExpectPref,
               "expect pref int|float|string KEY VALUE\nexpect pref absent KEY");
    AddCommand("expect secure", ReadExpectSecure, ExpectSecure,
               "expect secure int|bool|double|string KEY VALUE\nexpect secure absent KEY");
    AddCommand("disk", ReadDisk, Disk, "disk full [BYTES]\ndisk free");
    AddCommand("expect saving", ReadSaving, ExpectSaving, "expect saving ok|failing");
    return true;
}();

} // namespace
} // namespace app::scenario
