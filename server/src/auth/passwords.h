#pragma once
// Password hashes: argon2id through libsodium, in its self-describing string form, so hashes made
// with other parameters keep verifying.
#include <optional>
#include <string>
#include <string_view>

namespace vorandell::auth {

enum class HashCost {
  Strong,  // production: libsodium's interactive limits (2 passes, 64 MiB)
  Fast,    // test suites only: the smallest limits libsodium allows
};

HashCost hashCostFrom(const std::string& setting);
std::string hashPassword(std::string_view password, HashCost cost);
bool verifyPassword(const std::string& hash, std::string_view password);
// Spends the time of one verification, so an unknown e-mail answers as slowly as a wrong password.
void spendVerificationTime(HashCost cost);
// Why a new password is refused (at least 8 characters with upper and lower case, a digit and a symbol).
std::optional<std::string> passwordProblem(std::string_view password);

}  // namespace vorandell::auth
