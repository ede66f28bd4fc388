// Script commands on the two preference stores.
#include "app/scenario/Runner.h"
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsFaultVfs.h"
#include "services/prefs/PrefsStorage.h"
#include "services/prefs/SecurePrefs.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace app::scenario {
namespace {

using services::PlainPrefs;
using services::SecurePrefs;

// The stores keep 32-bit integers.
bool ParseInt(const std::string& text, int& out) {
    std::int64_t wide = 0;
    // The number is parsed in 64 bits first so that the range can be tested before narrowing:
    // 2147483647 is accepted, while 2147483648 is refused instead of wrapping to a negative value.
    if (!ParseInteger(text, wide) || wide < std::numeric_limits<int>::min() ||
        wide > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(wide);
    return true;
}

// Takes only these four spellings, in lower case. On false the output is left untouched.
bool ParseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

std::string FormatDouble(double value) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 prints as "0.1". It adds no terminating zero, which is why the string is built from
    // the end pointer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Parses the value according to the named type before touching the store, so a bad value or an
// unknown type changes nothing and saves nothing.
bool SetPref(Runner&, const Command& c, Failure& f) {
    const char* usage = "set pref int|float|string KEY VALUE";
    if (c.Size() != 5) {
        return Usage(usage, f, c);
    }
    const std::string& type = c.At(2);
    const std::string& key = c.At(3);
    const std::string& value = c.At(4);
    if (type == "int") {
        int v = 0;
        if (!ParseInt(value, v)) {
            return Usage(usage, f, c);
        }
        PlainPrefs::SetInt(key, v);
    } else if (type == "float") {
        double v = 0;
        if (!ParseNumber(value, v)) {
            return Usage(usage, f, c);
        }
        // The store keeps floats, so digits beyond float precision are lost here; ExpectPref
        // allows for that when it compares.
        PlainPrefs::SetFloat(key, static_cast<float>(v));
    } else if (type == "string") {
        PlainPrefs::SetString(key, value);
    } else {
        return Usage(usage, f, c);
    }
    // Saved at once, so the value does not depend on a later save by the game, for instance when
    // the script goes on to `restart crash`.
    PlainPrefs::Save();
    return true;
}

bool SetSecure(Runner&, const Command& c, Failure& f) {
    const char* usage = "set secure int|bool|double|string KEY VALUE";
    if (c.Size() != 5) {
        return Usage(usage, f, c);
    }
    const std::string& type = c.At(2);
    const std::string& key = c.At(3);
    const std::string& value = c.At(4);
    // Written enciphered, as the game writes its balances, so the game reads them back.
    SecurePrefs::EncryptScope encrypt(true);
    if (type == "int") {
        int v = 0;
        if (!ParseInt(value, v)) {
            return Usage(usage, f, c);
        }
        SecurePrefs::SetInt(key, v);
    } else if (type == "bool") {
        bool v = false;
        if (!ParseBool(value, v)) {
            return Usage(usage, f, c);
        }
        SecurePrefs::SetBool(key, v);
    } else if (type == "double") {
        double v = 0;
        if (!ParseNumber(value, v)) {
            return Usage(usage, f, c);
        }
        SecurePrefs::SetDouble(key, v);
    } else if (type == "string") {
        SecurePrefs::SetString(key, value);
    } else {
        return Usage(usage, f, c);
    }
    // The EncryptScope above lasts until the function returns, so this save still runs inside it.
    SecurePrefs::Save();
    return true;
}

bool ExpectPref(Runner&, const Command& c, Failure& f) {
    // The absent form has no type and no value: the key is At(3) and the line has four words, not
    // five.
    if (c.Size() == 4 && c.At(2) == "absent") {
        return ExpectEqual("absent", PlainPrefs::HasKey(c.At(3)) ? "present" : "absent", f);
    }
    if (c.Size() != 5) {
        return Usage("expect pref int|float|string KEY VALUE", f, c);
    }
    const std::string& type = c.At(2);
    const std::string& key = c.At(3);
    // A missing key is reported as "absent" before a getter is called, so a default value from the
    // getter cannot pass for a stored one.
    if (!PlainPrefs::HasKey(key)) {
        f = Failure{c.At(4), "absent"};
        return false;
    }
    if (type == "int") {
        return ExpectEqual(c.At(4), std::to_string(PlainPrefs::GetInt(key)), f);
    }
    if (type == "float") {
        double want = 0;
        const float got = PlainPrefs::GetFloat(key);
        if (!ParseNumber(c.At(4), want) ||
            std::abs(got - want) > 1e-6 * std::max(1.0, std::abs(want))) {
            f = Failure{c.At(4), FormatDouble(got)};
            return false;
        }
        return true;
    }
    if (type == "string") {
        return ExpectEqual(c.At(4), PlainPrefs::GetString(key), f);
    }
    return Usage("expect pref int|float|string KEY VALUE", f, c);
}

// Mirrors ExpectPref for the secure store, with bool added and double in place of float.
bool ExpectSecure(Runner&, const Command& c, Failure& f) {
    if (c.Size() == 4 && c.At(2) == "absent") {
        return ExpectEqual("absent", SecurePrefs::HasKey(c.At(3)) ? "present" : "absent", f);
    }
    if (c.Size() != 5) {
        return Usage("expect secure int|bool|double|string KEY VALUE", f, c);
    }
    const std::string& type = c.At(2);
    const std::string& key = c.At(3);
    if (!SecurePrefs::HasKey(key)) {
        f = Failure{c.At(4), "absent"};
        return false;
    }
    if (type == "int") {
        return ExpectEqual(c.At(4), std::to_string(SecurePrefs::GetInt(key)), f);
    }
    if (type == "bool") {
        // Printed as a word, so a script must expect "true" or "false" here, although `set secure
        // bool` also takes 1 and 0.
        return ExpectEqual(c.At(4), SecurePrefs::GetBool(key) ? "true" : "false", f);
    }
    if (type == "double") {
        double want = 0;
        const double got = SecurePrefs::GetDouble(key);
        if (!ParseNumber(c.At(4), want) ||
            std::abs(got - want) > 1e-9 * std::max(1.0, std::abs(want))) {
            f = Failure{c.At(4), FormatDouble(got)};
            return false;
        }
        return true;
    }
    if (type == "string") {
        return ExpectEqual(c.At(4), SecurePrefs::GetString(key), f);
    }
    return Usage("expect secure int|bool|double|string KEY VALUE", f, c);
}

// disk full [BYTES]: the saved state's disk fills once BYTES more bytes (0 when not given)
// have been written; disk free: it has room again.
bool Disk(Runner&, const Command& c, Failure& f) {
    const char* usage = "disk full [BYTES] | disk free";
    if (c.Size() == 2 && c.At(1) == "free") {
        // An empty optional lifts the limit, which differs from a limit of 0, where no further
        // byte fits.
        services::PrefsFaultVfs::LimitWrites(std::nullopt);
        return true;
    }
    // Stays 0 when BYTES is not given, so a plain `disk full` takes effect with the very next
    // write.
    int bytes = 0;
    if (c.Size() < 2 || c.Size() > 3 || c.At(1) != "full" ||
        (c.Size() == 3 && (!ParseInt(c.At(2), bytes) || bytes < 0))) {
        return Usage(usage, f, c);
    }
    services::PrefsFaultVfs::LimitWrites(static_cast<std::uint64_t>(bytes));
    return true;
}

// expect saving ok|failing: whether the last save with writes to commit failed, and how
// many writes wait ("failing 3").
bool ExpectSaving(Runner&, const Command& c, Failure& f) {
    if (c.Size() != 3 || (c.At(2) != "ok" && c.At(2) != "failing")) {
        return Usage("expect saving ok|failing", f, c);
    }
    const bool failing = services::PrefsStorage::SavesFailing();
    const std::size_t pending = services::PrefsStorage::PendingWriteCount();
    // ExpectEqual has filled in the failure when it returns false, and the number of waiting
    // writes is then added to its found text. Expecting ok with three writes waiting gives
    // "failing (3 writes pending)". The comma makes the whole expression false; on a match the
    // right side is not evaluated.
    return ExpectEqual(c.At(2), failing ? "failing" : "ok", f) ||
           (f.found += " (" + std::to_string(pending) + " writes pending)", false);
}

// Goes over the same list twice, plain entries first and secure ones second, so each store gets
// its own heading, even when it is empty. Entries not yet written to disk are listed too and
// marked.
void DumpStores(Runner&, std::ostream& out) {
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

const bool registered = [] {
    AddDumpSection(DumpStores);
    AddCommand("set pref", SetPref, "set pref int|float|string KEY VALUE");
    AddCommand("set secure", SetSecure, "set secure int|bool|double|string KEY VALUE");
    // The help text may hold several forms, one on each line, when a command can be written in
    // more than one way.
    AddCommand("expect pref", ExpectPref,
               "expect pref int|float|string KEY VALUE\nexpect pref absent KEY");
    AddCommand("expect secure", ExpectSecure,
               "expect secure int|bool|double|string KEY VALUE\nexpect secure absent KEY");
    AddCommand("disk", Disk, "disk full [BYTES]\ndisk free");
    AddCommand("expect saving", ExpectSaving, "expect saving ok|failing");
    return true;
}();

} // namespace
} // namespace app::scenario
