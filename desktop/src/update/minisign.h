#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vorandell {

struct MinisignPublicKey {
    std::array<std::uint8_t, 8> keyId{};
    std::array<std::uint8_t, 32> key{};

    // Accepts the Base64 of the whole two-line public key file (how the key is
    // configured) or the bare Base64 key line. Throws on anything else.
    static MinisignPublicKey parse(const std::string& setting);
};

struct MinisignVerdict {
    bool valid = false;
    std::string reason;          // why it failed, for logs and error answers
    std::string trustedComment;  // only meaningful when valid
};

// Checks a file against the text of its .minisig with the given key: the key
// ids must match, the file signature (BLAKE2b-512 prehashed "ED" or legacy "Ed")
// must verify, and the global signature must cover the trusted comment.
MinisignVerdict verifyMinisign(const std::filesystem::path& file, const std::string& signatureText,
                               const MinisignPublicKey& key);

// The same checks without the file: the key ids must match and the global
// signature must cover the trusted comment. This lets the claims a release
// makes about itself be trusted before anything is downloaded.
MinisignVerdict verifyTrustedComment(const std::string& signatureText, const MinisignPublicKey& key);

}  // namespace vorandell
