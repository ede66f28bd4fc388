// The secure store's cipher and the texts around it: deciphering arbitrary bytes (a value
// edited on disk) must fail quietly, never crash; sealing and opening must round-trip and
// refuse any other associated data; hex keys parse only from exactly 64 hex digits; a key
// name quoted for a log line holds only printable ASCII and reads back to the name.
#include "services/prefs/PrefsCipher.h"
#include "services/prefs/PrefsValue.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

using services::PrefsCipher;

// The random key is drawn on the first call and kept for the rest of the process, so each check
// seals and opens under the same key.
const PrefsCipher& Cipher() {
    static const PrefsCipher cipher(PrefsCipher::RandomKey());
    return cipher;
}

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "prefs cipher: %s\n", what);
    std::abort();
}

void CheckOpen(const std::string& associated, const std::string& sealed) {
    // Nothing made without our key opens (this run's key is random).
    if (Cipher().Open(associated, sealed)) {
        Broken("bytes not sealed under our key opened");
    }
}

void CheckRoundTrip(const std::string& associated, const std::string& plaintext,
                    const std::string& other) {
    const std::string sealed = Cipher().Seal(associated, plaintext);
    auto opened = Cipher().Open(associated, sealed);
    if (!opened || *opened != plaintext) {
        Broken("a sealed value did not open to itself");
    }
    // A short input can leave both strings empty. Equal associated data rightly opens the value,
    // so this runs only when the two differ.
    if (other != associated && Cipher().Open(other, sealed)) {
        Broken("a sealed value opened under other associated data");
    }
    if (Cipher().Open(associated, sealed.substr(0, sealed.size() - 1))) {
        Broken("a sealed value cut short opened");
    }
}

// isxdigit needs a value that fits an unsigned char, and a plain char of 0x80 or more can be
// negative, hence the cast.
bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Works out separately whether the text is a key, then holds the parser to that answer both ways:
// no bad text accepted, no good text refused.
void CheckHexKey(const std::string& text) {
    const bool wellFormed =
        text.size() == 2 * PrefsCipher::keySize && std::all_of(text.begin(), text.end(), IsHex);
    auto key = PrefsCipher::ParseHexKey(text);
    if (key.has_value() != wellFormed) {
        Broken("ParseHexKey accepted or refused the wrong text");
    }
    if (key) {
        // The parser takes digits of either case but HexKey prints lower case, so "AB" has to be
        // compared as "ab".
        std::string lower = text;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (PrefsCipher::HexKey(*key) != lower) {
            Broken("a hex key did not print back");
        }
    }
}

// Expects a lower-case hex digit and does not check it: '7' gives 7, 'c' gives 99 - 97 + 10 = 12.
int HexValue(char c) {
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

void CheckQuoteKey(const std::string& key) {
    const std::string quoted = services::QuoteKey(key);
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
        Broken("a quoted key is not in quotes");
    }
    std::string back;
    // The bounds leave out the opening and closing quotes.
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        const auto c = static_cast<unsigned char>(quoted[i]);
        if (c < 0x20 || c >= 0x7f || c == '"') {
            Broken("a quoted key holds a byte a log line must not");
        }
        if (c == '\\') {
            // An escape fills i to i + 3, and the closing quote must still follow at i + 4. For a
            // key of one newline, quoted as "\x0a" (6 characters), the backslash is at 1 and 1 + 4
            // < 6 holds.
            if (i + 4 >= quoted.size() || quoted[i + 1] != 'x') {
                Broken("a quoted key holds a bare backslash");
            }
            back += static_cast<char>(HexValue(quoted[i + 2]) * 16 + HexValue(quoted[i + 3]));
            // Passes the x and both digits; the loop's ++i accounts for the backslash.
            i += 3;
        } else {
            back += static_cast<char>(c);
        }
    }
    if (back != key) {
        Broken("a quoted key does not read back to the key");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!PrefsCipher::Initialize()) {
        std::abort();
    }
    // Makes the key before the first input runs; it has to come after Initialize.
    Cipher();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // The order and limits of these reads decide how a saved input is divided, so changing them
    // gives existing corpus files another meaning.
    const std::string associated = in.ConsumeRandomLengthString(80);
    const std::string other = in.ConsumeRandomLengthString(80);
    const std::string text = in.ConsumeRandomLengthString(512);
    const std::string rest = in.ConsumeRemainingBytesAsString();
    CheckOpen(associated, rest);
    CheckRoundTrip(associated, text, other);
    CheckHexKey(text);
    CheckHexKey(rest);
    CheckQuoteKey(associated);
    return 0;
}
