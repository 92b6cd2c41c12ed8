/*
 * Verifies minisign signatures with libsodium, either from the signature text alone or against a
 * file on disk. Both entry points go through checkSignatureText, which decodes the four signature
 * lines, compares key ids and checks the global signature over the trusted comment; verifyMinisign
 * then also checks the file's bytes or their hash. Failed checks come back as a verdict with a
 * reason, while a malformed public key or a libsodium that cannot start throws. A trusted comment
 * is handed out only in a verdict whose checks all passed.
 */
#include "update/minisign.h"

#include <sodium.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <variant>
#include <vector>

namespace vorandell {
namespace {

// Algorithm (2 bytes), key id (8) and Ed25519 public key (32): 42 bytes, or 56 Base64 characters.
constexpr std::size_t kKeyBlobSize = 2 + 8 + 32;
constexpr std::size_t kSignatureBlobSize = 2 + 8 + 64;
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

// sodium_init returns 1 when the library is already initialised, so this can run at the start of
// every parse or check; only a negative result is a failure.
void ensureSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
}

// Decoding is strict: given an end pointer, libsodium stops quietly at the first character outside
// the alphabet, so the comparison with the end of the text is what rejects trailing garbage. The
// buffer starts at the text's length, more than decoding needs, and shrinks to the decoded size.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    std::vector<std::uint8_t> out(text.size());
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    out.resize(length);
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Dropping the carriage return matters beyond tidiness: the trusted comment is signed byte
        // for byte, so one left over from a CRLF file would make the global signature fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

std::string trim(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<std::string> readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Hashes in 64 KiB pieces, so a large package is never held in memory. The result is the unkeyed
// 64-byte BLAKE2b that prehashed minisign signatures cover.
bool blake2b512(const std::filesystem::path& file, std::uint8_t (&hash)[crypto_generichash_BYTES_MAX]) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, sizeof hash);
    std::vector<char> chunk(1 << 16);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read usually comes up short and sets eof and fail, yet its bytes still count,
        // so gcount decides here and not the stream state.
        if (in.gcount() > 0)
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(chunk.data()),
                                      static_cast<unsigned long long>(in.gcount()));
    }
    // Reaching the end also leaves the stream failed; only bad() tells a real read error apart,
    // and a partly read file must not yield a hash.
    if (in.bad()) return false;
    crypto_generichash_final(&state, hash, sizeof hash);
    return true;
}

MinisignVerdict fail(std::string reason) { return {false, std::move(reason), {}}; }

}  // namespace

MinisignPublicKey MinisignPublicKey::parse(const std::string& setting) {
    ensureSodium();
    auto text = trim(setting);
    auto blob = base64Decode(text);
    // A bare key line decodes to exactly 42 bytes. Any other length is taken as the text of the
    // key file, whose second line holds the key.
    if (blob && blob->size() != kKeyBlobSize) {
        // The configured form: the Base64 of the two-line key file.
        const auto fileLines = lines(std::string(blob->begin(), blob->end()));
        blob = fileLines.size() >= 2 ? base64Decode(trim(fileLines[1])) : std::nullopt;
    }
    // The key carries "Ed" even when it signs in prehashed mode; "ED" appears only in signatures.
    if (!blob || blob->size() != kKeyBlobSize || (*blob)[0] != 'E' || (*blob)[1] != 'd')
        throw std::runtime_error("the update public key is not a minisign Ed25519 public key");
    MinisignPublicKey key;
    std::memcpy(key.keyId.data(), blob->data() + 2, key.keyId.size());
    std::memcpy(key.key.data(), blob->data() + 10, key.key.size());
    return key;
}

namespace {

// The accessors point into blob at fixed offsets, so they may be used only once blob is known to
// hold 74 bytes, and only while this object lives.
struct ParsedSignature {
    std::vector<std::uint8_t> blob;  // algorithm (2) + key id (8) + signature (64)
    std::string trustedComment;
    std::vector<std::uint8_t> globalSignature;

    const std::uint8_t* algorithm() const { return blob.data(); }
    const std::uint8_t* keyId() const { return blob.data() + 2; }
    const std::uint8_t* signature() const { return blob.data() + 10; }
};

// Parses the signature text and checks everything that does not need the
// signed file: the key id and the global signature over the trusted comment.
std::variant<ParsedSignature, MinisignVerdict> checkSignatureText(const std::string& signatureText,
                                                                  const MinisignPublicKey& key) {
    ensureSodium();
    auto sigLines = lines(signatureText);
    if (sigLines.size() < 4) {
        // Some release tools publish the signature file Base64-encoded.
        if (auto decoded = base64Decode(trim(signatureText))) sigLines = lines(std::string(decoded->begin(), decoded->end()));
    }
    if (sigLines.size() < 4) return fail("signature is incomplete");
    ParsedSignature parsed;
    auto signatureBlob = base64Decode(trim(sigLines[1]));
    if (!signatureBlob || signatureBlob->size() != kSignatureBlobSize) return fail("signature line is malformed");
    parsed.blob = std::move(*signatureBlob);
    if (!sigLines[2].starts_with(kTrustedPrefix)) return fail("trusted comment is missing");
    // The comment is kept untrimmed, because trailing blanks belong to the signed bytes.
    parsed.trustedComment = sigLines[2].substr(kTrustedPrefix.size());
    auto globalSignature = base64Decode(trim(sigLines[3]));
    if (!globalSignature || globalSignature->size() != crypto_sign_BYTES) return fail("global signature is malformed");
    parsed.globalSignature = std::move(*globalSignature);

    // The key id is only a label, compared first to give a clearer reason; proof comes from the
    // signature checks.
    if (std::memcmp(parsed.keyId(), key.keyId.data(), key.keyId.size()) != 0)
        return fail("signature was made with a different key");
    // The global signature covers the 64 signature bytes followed by the comment without its
    // prefix. This ties the comment to one file signature, so it cannot be moved to another.
    std::vector<std::uint8_t> signedComment(parsed.signature(), parsed.signature() + crypto_sign_BYTES);
    signedComment.insert(signedComment.end(), parsed.trustedComment.begin(), parsed.trustedComment.end());
    if (crypto_sign_verify_detached(parsed.globalSignature.data(), signedComment.data(), signedComment.size(),
                                    key.key.data()) != 0)
        return fail("trusted comment signature does not match");
    return parsed;
}

}  // namespace

MinisignVerdict verifyTrustedComment(const std::string& signatureText, const MinisignPublicKey& key) {
    auto checked = checkSignatureText(signatureText, key);
    if (auto* verdict = std::get_if<MinisignVerdict>(&checked)) return *verdict;
    return {true, {}, std::get<ParsedSignature>(checked).trustedComment};
}

MinisignVerdict verifyMinisign(const std::filesystem::path& file, const std::string& signatureText,
                               const MinisignPublicKey& key) {
    auto checked = checkSignatureText(signatureText, key);
    if (auto* verdict = std::get_if<MinisignVerdict>(&checked)) return *verdict;
    const auto& parsed = std::get<ParsedSignature>(checked);
    const std::uint8_t* algorithm = parsed.algorithm();
    // In prehashed mode the signed message is the 64-byte hash, not the file.
    if (algorithm[0] == 'E' && algorithm[1] == 'D') {
        std::uint8_t hash[crypto_generichash_BYTES_MAX];
        if (!blake2b512(file, hash)) return fail("package cannot be read");
        if (crypto_sign_verify_detached(parsed.signature(), hash, sizeof hash, key.key.data()) != 0)
            return fail("package signature does not match");
    } else if (algorithm[0] == 'E' && algorithm[1] == 'd') {
        // A legacy signature covers the file's own bytes, and the one-shot verify call needs them
        // all in memory at once.
        const auto bytes = readWhole(file);
        if (!bytes) return fail("package cannot be read");
        if (crypto_sign_verify_detached(parsed.signature(), reinterpret_cast<const unsigned char*>(bytes->data()),
                                        bytes->size(), key.key.data()) != 0)
            return fail("package signature does not match");
    } else {
        return fail("unsupported signature algorithm");
    }
    return {true, {}, parsed.trustedComment};
}

}  // namespace vorandell
