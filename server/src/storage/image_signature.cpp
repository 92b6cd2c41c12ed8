#include "storage/image_signature.h"

namespace vorandell::storage {

bool startsLikeImage(std::string_view imageType, std::string_view bytes) {
  using namespace std::string_view_literals;
  const auto startsWith = [&](std::string_view magic) { return bytes.substr(0, magic.size()) == magic; };
  if (imageType == "image/png") return startsWith("\x89PNG\r\n\x1a\n"sv);
  if (imageType == "image/jpeg") return startsWith("\xff\xd8\xff"sv);
  if (imageType == "image/gif") return startsWith("GIF87a"sv) || startsWith("GIF89a"sv);
  // A RIFF container: "RIFF", four bytes of length, then the form type.
  if (imageType == "image/webp") return startsWith("RIFF"sv) && bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP"sv;
  return false;
}

}  // namespace vorandell::storage
