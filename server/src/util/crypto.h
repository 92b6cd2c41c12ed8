#pragma once
// Small cryptographic building blocks shared by tokens, presigned addresses and secrets.
#include <cstdint>
#include <string>
#include <string_view>

namespace vorandell::util {

// Cryptographically secure random bytes.
std::string randomBytes(std::size_t count);
// A random token of `bytes` bytes of entropy, Base64url without padding (safe in URLs and cookies).
std::string randomToken(std::size_t bytes = 32);
// A random record identifier in the 8-4-4-4-12 hexadecimal form (version 4 UUID).
std::string newPublicId();

std::string sha256(std::string_view data);
std::string sha256Hex(std::string_view data);
std::string hmacSha256(std::string_view key, std::string_view data);
std::string hmacSha1(std::string_view key, std::string_view data);

// Equality in time independent of where the inputs differ.
bool constantTimeEquals(std::string_view a, std::string_view b);

std::string toHex(std::string_view bytes);
std::string base64UrlEncode(std::string_view bytes);
// Returns false on characters outside the Base64url alphabet or an impossible length.
bool base64UrlDecode(std::string_view text, std::string& out);
std::string base64Encode(std::string_view bytes);
// RFC 4648 Base32 without padding, as authenticator applications expect.
std::string base32Encode(std::string_view bytes);
bool base32Decode(std::string_view text, std::string& out);

}  // namespace vorandell::util
