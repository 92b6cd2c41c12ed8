#pragma once
// Which files may be attached: the accepted media types, the refused name extensions and the size
// limit. The client checks the same rules before uploading; the service checks them again at
// presign and registration, since nothing forces a client to.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorandell::storage {

// The largest attachment: 25 MiB.
inline constexpr std::int64_t kMaxAttachmentBytes = 26214400;

// Lower-cased, cut at ";" (parameters), trimmed: "Image/PNG; q=1" -> "image/png".
std::string normaliseMediaType(std::string_view type);
// One of the 24 accepted types (3 image, 9 document, 5 archive, 7 audio); expects a normalised type.
bool isAcceptedType(std::string_view type);
// The extension of a file name: lower-cased, after the last "/" or "\", the text after the last
// "."; empty when that dot is the first character or there is none (".bashrc", "README").
std::string extensionOf(std::string_view filename);
// Executables, scripts, installers and disk images (34 extensions).
bool isBlockedExtension(std::string_view extension);
// Why a file name cannot be stored, or nullopt: empty after trimming, over 255 characters,
// control characters, not UTF-8, or a blocked extension.
std::optional<std::string> filenameProblem(std::string_view filename);

}  // namespace vorandell::storage
