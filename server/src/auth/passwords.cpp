#include "auth/passwords.h"

#include <sodium.h>

#include <cctype>
#include <stdexcept>

#include "api/validate.h"

namespace vorandell::auth {

namespace {
void ensureSodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not start");
}
}  // namespace

HashCost hashCostFrom(const std::string& setting) { return setting == "fast" ? HashCost::Fast : HashCost::Strong; }

std::string hashPassword(std::string_view password, HashCost cost) {
  ensureSodium();
  char out[crypto_pwhash_STRBYTES];
  const auto ops = cost == HashCost::Fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const auto mem = cost == HashCost::Fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return out;
}

bool verifyPassword(const std::string& hash, std::string_view password) {
  ensureSodium();
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void spendVerificationTime(HashCost cost) {
  static const std::string strong = hashPassword("unused", HashCost::Strong);
  static const std::string fast = hashPassword("unused", HashCost::Fast);
  verifyPassword(cost == HashCost::Fast ? fast : strong, "not the password");
}

std::optional<std::string> passwordProblem(std::string_view password) {
  bool upper = false, lower = false, digit = false, symbol = false;
  for (unsigned char c : password) {
    if (std::isupper(c)) upper = true;
    else if (std::islower(c)) lower = true;
    else if (std::isdigit(c)) digit = true;
    else symbol = true;  // punctuation, spaces and any non-ASCII character
  }
  const auto length = api::utf8Length(password);
  if (length < 8 || !upper || !lower || !digit || !symbol) {
    return "must have at least 8 characters with upper case, lower case, a number and a symbol";
  }
  if (length > 128) return "must have at most 128 characters";
  return std::nullopt;
}

}  // namespace vorandell::auth
