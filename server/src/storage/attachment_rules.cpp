/*
 * Decides from its media type and name whether a file may be attached, without looking at its
 * contents. Lookups in both tables are exact and the tables are lower-case, so a type has to pass
 * through normaliseMediaType, and a name through extensionOf, before it is looked up.
 * filenameProblem applies the name rules in turn and answers with the first one broken.
 */
#include "storage/attachment_rules.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "api/validate.h"
#include "util/utf8.h"

namespace vorandell::storage {

namespace {

// The cast matters because bytes of UTF-8 text can be negative as char, and std::tolower is
// undefined for those.
std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

constexpr std::array<std::string_view, 24> kAcceptedTypes = {
    "image/jpeg", "image/png", "image/webp",
    "application/pdf", "application/msword",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document", "application/vnd.ms-excel",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "application/vnd.ms-powerpoint",
    "application/vnd.openxmlformats-officedocument.presentationml.presentation", "text/plain", "text/csv",
    "application/zip", "application/x-zip-compressed", "application/x-7z-compressed", "application/x-rar-compressed",
    "application/gzip",
    "audio/mpeg", "audio/mp4", "audio/aac", "audio/wav", "audio/x-wav", "audio/ogg", "audio/webm",
};

constexpr std::array<std::string_view, 34> kBlockedExtensions = {
    "exe", "bat", "cmd", "com", "msi", "scr", "ps1", "psm1", "js", "mjs", "cjs", "sh", "bash", "zsh", "py", "rb", "pl",
    "php", "jar", "vbs", "vbe", "wsf", "wsh", "dll", "so", "dylib", "app", "deb", "rpm", "apk", "iso", "lnk", "reg", "hta",
};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& set, std::string_view value) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

}  // namespace

std::string normaliseMediaType(std::string_view type) {
  // Without a ";" find gives npos and substr keeps the whole text. Trimming comes after the cut,
  // so "text/plain ; x" loses the space before the ";" too.
  return api::trimmed(lowerAscii(type.substr(0, type.find(';'))));
}

bool isAcceptedType(std::string_view type) { return contains(kAcceptedTypes, type); }

std::string extensionOf(std::string_view filename) {
  std::string name = lowerAscii(filename);
  // The directory part goes first so that its dots do not count: "v1.2/readme" has no extension.
  // Only the last suffix is returned, so "a.tar.gz" gives "gz".
  if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return "";
  return name.substr(dot + 1);
}

bool isBlockedExtension(std::string_view extension) { return contains(kBlockedExtensions, extension); }

std::optional<std::string> filenameProblem(std::string_view filename) {
  // Checked first, because the character count below is only meaningful for valid UTF-8.
  if (!util::isUtf8(filename)) return "must be UTF-8 text";
  // The rules apply to the trimmed name, so a caller that stores the name has to trim it as well,
  // as checkRef does.
  const std::string name = api::trimmed(filename);
  if (name.empty()) return "is required";
  if (api::utf8Length(name) > 255) return "must be at most 255 characters";
  // Names travel into headers and file systems: no control characters (CR, LF, NUL, DEL, …).
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
    return "must not contain control characters";
  }
  if (isBlockedExtension(extensionOf(name))) return "is a kind of file that is not allowed (executable or script)";
  return std::nullopt;
}

}  // namespace vorandell::storage
