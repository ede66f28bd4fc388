#pragma once
// How a value of either store becomes a database row and back.
//
// Plain forms keep the file inspectable: integers and booleans as SQL integers,
// floating-point values as shortest round-trip text, strings as text. An enciphered value is
// a blob: nonce, cipher text and tag over the compact bytes of the value, with the type and
// key name as associated data.

#include "services/prefs/PrefsCipher.h"
#include "services/prefs/PrefsDatabase.h"
#include "services/prefs/PrefsValue.h"

#include <optional>
#include <string_view>

namespace services {

struct PrefsDecoded {
    std::optional<PrefValue> value; // nullopt: the row cannot be read
    bool decipherFailed = false;    // a row sealed under our key did not open: tampering
    bool orphaned = false;          // sealed under a key we no longer have (or, in a row
                                    // without a key id, one that does not open): lost, not
                                    // tampered with
};

class PrefsRowCodec {
public:
    static PrefsRow EncodePlain(std::string_view key, const PrefValue& value);
    static std::optional<PrefValue> DecodePlain(const PrefsRow& row);

    // Doubles are never enciphered, whatever `encipher` says.
    static PrefsRow EncodeSecure(std::string_view key, const PrefValue& value, bool encipher,
                                 const PrefsCipher& cipher);
    static PrefsDecoded DecodeSecure(const PrefsRow& row, const PrefsCipher& cipher);
};

} // namespace services
