/*
 * Converts preference values to database rows and back, yielding no value for rows whose type and
 * column do not fit together. The open form keeps ints and bools as SQL integers and the rest as
 * packed text; EncodeSecure can instead seal the packed value with the cipher. DecodeSecure
 * reverses this and separates rows of another key from rows of the current key that fail to open.
 */
#include "services/prefs/PrefsRowCodec.h"

#include <limits>

namespace services {
namespace {

// Handed to both Seal and Open, so a sealed value is tied to its name and type. For type number 1
// and key "coins" it is "secure:1:coins"; the number holds no colon, so type and key cannot run
// together. Changing this format would make stored enciphered rows unopenable.
std::string AssociatedData(PrefType type, std::string_view key) {
    std::string data = "secure:" + std::to_string(static_cast<int>(type)) + ":";
    data += key;
    return data;
}

// The column stays Other until a value is put in, and no decoder accepts Other.
PrefsRow Row(std::string_view key, PrefType type) {
    PrefsRow row;
    row.key = std::string(key);
    row.type = static_cast<std::int64_t>(type);
    return row;
}

void PutInteger(PrefsRow& row, std::int64_t number) {
    row.column = PrefsRow::Column::Integer;
    row.integer = number;
}

void PutText(PrefsRow& row, std::string text) {
    row.column = PrefsRow::Column::Text;
    row.value = std::move(text);
}

std::optional<int> Int32(const PrefsRow& row) {
    // Checked before narrowing: 2147483648 gives no value instead of wrapping to a negative
    // number.
    if (row.column != PrefsRow::Column::Integer || row.integer < std::numeric_limits<int>::min() ||
        row.integer > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(row.integer);
}

bool IsTextual(const PrefsRow& row) {
    return row.column == PrefsRow::Column::Text || row.column == PrefsRow::Column::Blob;
}

// The unenciphered forms; the plain store keeps floats, the secure store booleans and doubles.
std::optional<PrefValue> DecodeOpenForm(const PrefsRow& row, bool secure) {
    // The type comes from the file and may be any 64-bit number, so it is checked before the cast
    // to the enum.
    if (!IsKnownType(row.type)) {
        return std::nullopt;
    }
    switch (static_cast<PrefType>(row.type)) {
    case PrefType::Int:
        if (auto number = Int32(row)) {
            return PrefValue(*number);
        }
        return std::nullopt;
    case PrefType::String:
        // Strings are taken from a Blob as well as from Text; the packed floating-point forms
        // below accept Text only.
        if (IsTextual(row)) {
            return PrefValue(row.value);
        }
        return std::nullopt;
    case PrefType::Float:
        if (!secure && row.column == PrefsRow::Column::Text) {
            return UnpackBinary(PrefType::Float, row.value);
        }
        return std::nullopt;
    case PrefType::Bool:
        // Only 0 and 1 are booleans; a stored 2 yields no value instead of counting as true.
        if (secure && row.column == PrefsRow::Column::Integer &&
            (row.integer == 0 || row.integer == 1)) {
            return PrefValue(row.integer == 1);
        }
        return std::nullopt;
    case PrefType::Double:
        if (secure && row.column == PrefsRow::Column::Text) {
            return UnpackBinary(PrefType::Double, row.value);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

PrefsRow PrefsRowCodec::EncodePlain(std::string_view key, const PrefValue& value) {
    PrefsRow row = Row(key, TypeOf(value));
    // get_if matches the exact alternative, so a bool is not mistaken for an int here.
    if (const int* number = std::get_if<int>(&value)) {
        PutInteger(row, *number);
    } else if (const bool* flag = std::get_if<bool>(&value)) {
        PutInteger(row, *flag ? 1 : 0);
    } else {
        PutText(row, PackBinary(value));
    }
    return row;
}

std::optional<PrefValue> PrefsRowCodec::DecodePlain(const PrefsRow& row) {
    return DecodeOpenForm(row, false);
}

PrefsRow PrefsRowCodec::EncodeSecure(std::string_view key, const PrefValue& value, bool encipher,
                                     const PrefsCipher& cipher) {
    PrefType type = TypeOf(value);
    // Floating-point values stay in the open form even when enciphering is asked for, and the row
    // is then not marked enciphered.
    if (!encipher || type == PrefType::Double || type == PrefType::Float) {
        return EncodePlain(key, value);
    }
    PrefsRow row = Row(key, type);
    row.enciphered = true;
    row.keyId = cipher.KeyId();
    // DecodeSecure opens an enciphered row only if its column is a Blob, so the two must stay in
    // step.
    row.column = PrefsRow::Column::Blob;
    row.value = cipher.Seal(AssociatedData(type, key), PackBinary(value));
    return row;
}

PrefsDecoded PrefsRowCodec::DecodeSecure(const PrefsRow& row, const PrefsCipher& cipher) {
    PrefsDecoded decoded;
    if (!row.enciphered) {
        // A bad open row comes back with no value and neither flag set, which sets it apart from
        // cipher failures.
        decoded.value = DecodeOpenForm(row, true);
        return decoded;
    }
    // A row of another key is not ours to judge: the key file it belonged to was lost or
    // replaced. A row from before key ids that does not open is taken to be the same.
    const bool ourKey = row.keyId == cipher.KeyId();
    // A row naming another key is not even tried. One without a key id goes on and is tried with
    // the current key.
    if (!row.keyId.empty() && !ourKey) {
        decoded.orphaned = true;
        return decoded;
    }
    // Only these are ever written enciphered; anything else was not written by us.
    bool sealable = row.type == static_cast<std::int64_t>(PrefType::Int) ||
                    row.type == static_cast<std::int64_t>(PrefType::Bool) ||
                    row.type == static_cast<std::int64_t>(PrefType::String);
    std::optional<std::string> plaintext;
    if (sealable && row.column == PrefsRow::Column::Blob) {
        plaintext =
            cipher.Open(AssociatedData(static_cast<PrefType>(row.type), row.key), row.value);
    }
    if (plaintext) {
        decoded.value = UnpackBinary(static_cast<PrefType>(row.type), *plaintext);
    }
    // Covers a wrong type or column, a failed opening and plaintext that does not unpack. With our
    // key id on the row this counts as a decipher failure; a row without an id counts as orphaned.
    if (!decoded.value) {
        (ourKey ? decoded.decipherFailed : decoded.orphaned) = true;
    }
    return decoded;
}

} // namespace services
