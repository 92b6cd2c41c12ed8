#include "http/static_files.h"

#include <map>

#include "api/router.h"

namespace vorandell::http {

std::string contentTypeFor(const std::filesystem::path& file) {
  static const std::map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
      {".json", "application/json"}, {".webmanifest", "application/manifest+json"},
      {".svg", "image/svg+xml"}, {".png", "image/png"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
      {".webp", "image/webp"}, {".gif", "image/gif"}, {".ico", "image/x-icon"}, {".woff", "font/woff"},
      {".woff2", "font/woff2"}, {".ttf", "font/ttf"}, {".txt", "text/plain; charset=utf-8"},
      {".map", "application/json"}, {".wasm", "application/wasm"}, {".mp3", "audio/mpeg"}, {".wav", "audio/wav"},
      {".ogg", "audio/ogg"}};
  const auto it = types.find(file.extension().string());
  return it == types.end() ? "application/octet-stream" : it->second;
}

api::Response serveSinglePageApp(const std::filesystem::path& root, const std::string& decodedPath) {
  std::filesystem::path candidate = root;
  bool safe = true;
  for (const auto& segment : api::splitPath(decodedPath)) {
    // Hidden names, parent references and backslashes never reach the file system.
    if (segment.front() == '.' || segment.find('\\') != std::string::npos) {
      safe = false;
      break;
    }
    candidate /= segment;
  }
  std::error_code ec;
  if (safe && candidate != root && std::filesystem::is_regular_file(candidate, ec)) {
    auto response = api::Response::sendFile(candidate, contentTypeFor(candidate));
    // Built assets carry a content hash in their name and never change.
    if (decodedPath.rfind("/assets/", 0) == 0) response.header("Cache-Control", "public, max-age=31536000, immutable");
    return response;
  }
  auto index = api::Response::sendFile(root / "index.html", "text/html; charset=utf-8");
  index.header("Cache-Control", "no-cache");
  return index;
}

}  // namespace vorandell::http
