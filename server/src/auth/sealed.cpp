/*
 * Encrypts a string into a single base64url text and opens it again with the same key. Both
 * directions rely on one layout: the random nonce first, then the box holding the ciphertext and
 * its authentication tag.
 */
#include "auth/sealed.h"

#include <sodium.h>

#include <stdexcept>

#include "util/crypto.h"

namespace vorandell::auth {

std::string seal(std::string_view key, std::string_view plain) {
  // A wrong key size throws here, whereas unseal answers it with nullopt.
  if (key.size() != crypto_secretbox_KEYBYTES) throw std::invalid_argument("sealing key has the wrong size");
  std::string nonce = util::randomBytes(crypto_secretbox_NONCEBYTES);
  std::string box(plain.size() + crypto_secretbox_MACBYTES, '\0');
  crypto_secretbox_easy(reinterpret_cast<unsigned char*>(box.data()), reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), reinterpret_cast<const unsigned char*>(nonce.data()),
                        reinterpret_cast<const unsigned char*>(key.data()));
  return util::base64UrlEncode(nonce + box);
}

std::optional<std::string> unseal(std::string_view key, std::string_view sealed) {
  std::string raw;
  if (key.size() != crypto_secretbox_KEYBYTES || !util::base64UrlDecode(sealed, raw) ||
      raw.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return std::nullopt;
  }
  // The length check above keeps both subtractions from wrapping. With a 24-byte nonce and a
  // 16-byte tag, 60 decoded bytes give a 36-byte box and 20 bytes of plain text.
  const std::size_t boxSize = raw.size() - crypto_secretbox_NONCEBYTES;
  std::string plain(boxSize - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 reinterpret_cast<const unsigned char*>(raw.data() + crypto_secretbox_NONCEBYTES), boxSize,
                                 reinterpret_cast<const unsigned char*>(raw.data()),
                                 reinterpret_cast<const unsigned char*>(key.data())) != 0) {
    // A wrong key and altered text end here alike.
    return std::nullopt;
  }
  return plain;
}

}  // namespace vorandell::auth
