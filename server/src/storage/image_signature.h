#pragma once
// Pictures are recognised by their first bytes, not by the type a client declares, so a page or a
// script cannot be stored (and later served) under a picture's name.
#include <string_view>

namespace vorandell::storage {

// True when `bytes` begin like a file of `imageType` (image/png, image/jpeg, image/gif or
// image/webp); false for any other type.
bool startsLikeImage(std::string_view imageType, std::string_view bytes);

}  // namespace vorandell::storage
