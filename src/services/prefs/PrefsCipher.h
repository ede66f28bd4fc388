#pragma once
// Authenticated enciphering of secure-store values (XChaCha20-Poly1305, libsodium). The
// caller's associated data (the key name and type) is bound into the tag, so a value moved
// under another key, or given another type, fails to open.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace services {

class PrefsCipher {
public:
    static constexpr std::size_t keySize = 32;
    using Key = std::array<unsigned char, keySize>;

    // False when libsodium cannot start (no usable random source).
    static bool Initialize();
    static Key RandomKey();
    // Exactly 64 hex digits, either case; anything else is refused.
    static std::optional<Key> ParseHexKey(std::string_view text);
    static std::string HexKey(const Key& key);

    PrefsCipher() = default;
    explicit PrefsCipher(const Key& key) : key(key) {}
    ~PrefsCipher();
    PrefsCipher(const PrefsCipher&) = delete;
    PrefsCipher& operator=(const PrefsCipher&) = delete;

    // A short name of the key (8 bytes), stored with each enciphered row so that a row
    // written under another key is told apart from one that was tampered with. It reveals
    // nothing of the key.
    static constexpr std::size_t keyIdSize = 8;
    std::string KeyId() const;

    // Random nonce followed by the cipher text and tag.
    std::string Seal(std::string_view associated, std::string_view plaintext) const;
    std::optional<std::string> Open(std::string_view associated, std::string_view sealed) const;

private:
    Key key{};
};

} // namespace services
