/*
 * Seals a value into one string that holds the nonce, the cipher text and the tag, so Open needs
 * nothing beyond that string, the same key and the same associated data. Initialize must succeed
 * before the rest is used, since it starts libsodium. The object holds its own copy of the key and
 * wipes it when destroyed.
 */
#include "services/prefs/PrefsCipher.h"

#include <sodium.h>

namespace services {
namespace {

constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(PrefsCipher::keySize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

bool PrefsCipher::Initialize() {
    return sodium_init() >= 0;
}

PrefsCipher::Key PrefsCipher::RandomKey() {
    Key key{};
    crypto_aead_xchacha20poly1305_ietf_keygen(key.data());
    return key;
}

std::optional<PrefsCipher::Key> PrefsCipher::ParseHexKey(std::string_view text) {
    if (text.size() != 2 * keySize) {
        return std::nullopt;
    }
    Key key{};
    for (std::size_t i = 0; i < keySize; ++i) {
        int high = HexDigit(text[2 * i]);
        int low = HexDigit(text[2 * i + 1]);
        // The digits already parsed are part of a key, so they are wiped before the text is
        // refused.
        if (high < 0 || low < 0) {
            sodium_memzero(key.data(), key.size());
            return std::nullopt;
        }
        // The digits "4f" give 4 * 16 + 15 = 79.
        key[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return key;
}

std::string PrefsCipher::HexKey(const Key& key) {
    // sodium_bin2hex also writes a terminating zero, so 32 key bytes need 65 characters here; the
    // last is dropped to leave 64.
    std::string text(2 * keySize + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), key.data(), key.size());
    text.pop_back();
    return text;
}

PrefsCipher::~PrefsCipher() {
    sodium_memzero(key.data(), key.size());
}

std::string PrefsCipher::KeyId() const {
    // Changing this text changes the id of every key, and rows already stored would no longer
    // match theirs.
    static constexpr char context[] = "kisah prefs key id";
    std::string id(keyIdSize, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(id.data()), id.size(),
                       reinterpret_cast<const unsigned char*>(context), sizeof context - 1,
                       key.data(), key.size());
    return id;
}

std::string PrefsCipher::Seal(std::string_view associated, std::string_view plaintext) const {
    std::string sealed(nonceSize + plaintext.size() + tagSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    // A nonce must not repeat under one key; 24 random bytes are enough for that, and sealing the
    // same value twice gives different results.
    randombytes_buf(out, nonceSize);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + nonceSize, &written, Bytes(plaintext),
                                               plaintext.size(), Bytes(associated),
                                               associated.size(), nullptr, out, key.data());
    sealed.resize(nonceSize + written);
    return sealed;
}

std::optional<std::string> PrefsCipher::Open(std::string_view associated,
                                             std::string_view sealed) const {
    // Also keeps the subtraction below from wrapping: the nonce and tag take 24 + 16 = 40 bytes,
    // and exactly 40 means an empty plaintext.
    if (sealed.size() < nonceSize + tagSize) {
        return std::nullopt;
    }
    std::string plaintext(sealed.size() - nonceSize - tagSize, '\0');
    unsigned long long written = 0;
    const unsigned char* nonce = Bytes(sealed);
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plaintext.data()), &written, nullptr,
            nonce + nonceSize, sealed.size() - nonceSize, Bytes(associated), associated.size(),
            nonce, key.data()) != 0) {
        return std::nullopt;
    }
    plaintext.resize(written);
    return plaintext;
}

} // namespace services
