// Decoding of stored preference rows (PrefsRowCodec), as Open reads them from a file anyone
// may have edited. Any row must decode to a value of its own type or to nothing, never
// crash; an enciphered row that was not sealed under our key must read as absent: it counts
// as a decipher failure when it names our key's id, and as an orphan (another key's row, or
// one from before rows carried a key id) when it names another or none. The second half of the
// input checks the other direction: values the stores write decode to themselves, and a changed
// byte, type or key name makes an enciphered one read as absent.
#include "services/prefs/PrefsCipher.h"
#include "services/prefs/PrefsRowCodec.h"
#include "services/prefs/PrefsValue.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

using services::PrefsRow;
using services::PrefsRowCodec;
using services::PrefType;
using services::PrefValue;

// A fresh key each run, so no input can carry a valid seal.
const services::PrefsCipher& Cipher() {
    static const services::PrefsCipher cipher(services::PrefsCipher::RandomKey());
    return cipher;
}

[[noreturn]] void Broken(const char* what, const PrefsRow& row) {
    std::fprintf(stderr, "prefs row: %s (key %s, type %lld, enciphered %d, column %d, %zu bytes)\n",
                 what, services::QuoteKey(row.key).c_str(), static_cast<long long>(row.type),
                 row.enciphered ? 1 : 0, static_cast<int>(row.column), row.value.size());
    std::abort();
}

bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* x = std::get_if<float>(&a)) {
        const float y = std::get<float>(b);
        return (std::isnan(*x) && std::isnan(y)) ||
               (*x == y && std::signbit(*x) == std::signbit(y));
    }
    if (const double* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return (std::isnan(*x) && std::isnan(y)) ||
               (*x == y && std::signbit(*x) == std::signbit(y));
    }
    return a == b;
}

PrefsRow ArbitraryRow(FuzzedDataProvider& in) {
    PrefsRow row;
    row.key = in.ConsumeRandomLengthString(64);
    // Mostly the known codes, sometimes anything.
    row.type = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int64_t>(0, 6)
                                : in.ConsumeIntegral<std::int64_t>();
    row.enciphered = in.ConsumeBool();
    row.column = static_cast<PrefsRow::Column>(in.ConsumeIntegralInRange<int>(0, 3));
    row.integer = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int64_t>(-2, 2)
                                   : in.ConsumeIntegral<std::int64_t>();
    row.value = in.ConsumeRandomLengthString(256);
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        break; // written before rows carried a key id
    case 1:
        row.keyId = Cipher().KeyId();
        break;
    default:
        row.keyId = in.ConsumeRandomLengthString(16);
        break;
    }
    return row;
}

void CheckStoredRow(const PrefsRow& row) {
    if (auto plain = PrefsRowCodec::DecodePlain(row)) {
        if (static_cast<std::int64_t>(services::TypeOf(*plain)) != row.type) {
            Broken("a plain row decoded to another type", row);
        }
        auto again = PrefsRowCodec::DecodePlain(PrefsRowCodec::EncodePlain(row.key, *plain));
        if (!again || !SameValue(*again, *plain)) {
            Broken("a decoded plain value does not survive being written again", row);
        }
    }
    const services::PrefsDecoded secure = PrefsRowCodec::DecodeSecure(row, Cipher());
    if (row.enciphered) {
        if (secure.value) {
            Broken("a forged enciphered row was accepted", row);
        }
        if (secure.decipherFailed == secure.orphaned) {
            Broken("a forged enciphered row is neither tampering nor an orphan", row);
        }
        if (secure.decipherFailed != (row.keyId == Cipher().KeyId())) {
            Broken("a row counted as tampering although it is not under our key", row);
        }
        return;
    }
    if (secure.decipherFailed || secure.orphaned) {
        Broken("a row in the clear counted as a decipher failure", row);
    }
    if (secure.value && static_cast<std::int64_t>(services::TypeOf(*secure.value)) != row.type) {
        Broken("a secure row decoded to another type", row);
    }
    for (std::int64_t code = 0; code <= 6; ++code) {
        if (auto unpacked = services::UnpackBinary(static_cast<PrefType>(code), row.value)) {
            if (static_cast<std::int64_t>(services::TypeOf(*unpacked)) != code) {
                Broken("UnpackBinary answered another type", row);
            }
        }
    }
}

PrefValue ArbitraryValue(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
        return PrefValue(in.ConsumeIntegral<int>());
    case 1:
        return PrefValue(in.ConsumeFloatingPoint<float>());
    case 2:
        return PrefValue(in.ConsumeBool());
    case 3:
        return PrefValue(in.ConsumeFloatingPoint<double>());
    default:
        return PrefValue(in.ConsumeRandomLengthString(256));
    }
}

void CheckWrittenValue(FuzzedDataProvider& in) {
    const std::string key = in.ConsumeRandomLengthString(64);
    const PrefValue value = ArbitraryValue(in);
    const PrefType type = services::TypeOf(value);
    const bool encipher = in.ConsumeBool();
    const std::size_t flip = in.ConsumeIntegral<std::size_t>();
    const auto mask = static_cast<char>(in.ConsumeIntegralInRange<int>(1, 255));

    // The plain store keeps ints, floats and strings; the secure store the rest but floats.
    if (type == PrefType::Int || type == PrefType::Float || type == PrefType::String) {
        const PrefsRow row = PrefsRowCodec::EncodePlain(key, value);
        auto back = PrefsRowCodec::DecodePlain(row);
        if (!back || !SameValue(*back, value)) {
            Broken("a plain value did not read back", row);
        }
    }
    if (type == PrefType::Float) {
        return;
    }
    PrefsRow row = PrefsRowCodec::EncodeSecure(key, value, encipher, Cipher());
    const services::PrefsDecoded back = PrefsRowCodec::DecodeSecure(row, Cipher());
    if (!back.value || back.decipherFailed || !SameValue(*back.value, value)) {
        Broken("a secure value did not read back", row);
    }
    if (!row.enciphered) {
        if (encipher && type != PrefType::Double) {
            Broken("a value asked to be enciphered was kept in the clear", row);
        }
        return;
    }
    PrefsRow changed = row;
    changed.value[flip % changed.value.size()] ^= mask;
    if (PrefsRowCodec::DecodeSecure(changed, Cipher()).value) {
        Broken("a changed byte went unnoticed", changed);
    }
    changed = row;
    changed.key += "x";
    if (PrefsRowCodec::DecodeSecure(changed, Cipher()).value) {
        Broken("a value moved under another key went unnoticed", changed);
    }
    changed = row;
    changed.type = type == PrefType::Int ? static_cast<std::int64_t>(PrefType::String)
                                         : static_cast<std::int64_t>(PrefType::Int);
    if (PrefsRowCodec::DecodeSecure(changed, Cipher()).value) {
        Broken("a changed type went unnoticed", changed);
    }
    changed = row;
    changed.keyId.clear();
    if (!PrefsRowCodec::DecodeSecure(changed, Cipher()).value) {
        Broken("a row without a key id that opens under our key was refused", changed);
    }
    changed.keyId = "another";
    const services::PrefsDecoded other = PrefsRowCodec::DecodeSecure(changed, Cipher());
    if (other.value || !other.orphaned || other.decipherFailed) {
        Broken("a row of another key was not read as an orphan", changed);
    }
    changed = row;
    changed.value.resize(flip % changed.value.size());
    if (PrefsRowCodec::DecodeSecure(changed, Cipher()).value) {
        Broken("a value cut short went unnoticed", changed);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!services::PrefsCipher::Initialize()) {
        std::abort();
    }
    Cipher();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    CheckStoredRow(ArbitraryRow(in));
    CheckWrittenValue(in);
    return 0;
}
