/*
 * Answers request paths from the files embedded in the executable. The constructor indexes the
 * embedded files by path; lookup() reduces a request to a key with normaliseRequestPath(), tries a
 * short list of names against that index, and returns the first hit decompressed, with a content
 * type taken from its extension. Nothing is cached, so a repeated lookup decompresses again. The
 * table only points into the EmbeddedContent it was given, which must outlive it.
 */
#include "content/content_table.h"

#include <brotli/decode.h>

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vorandell {
namespace {

constexpr std::string_view kEntryPage = "index.html";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes once only, so %2541 becomes the text %41 and not A. A cut-off or non-hex escape fails
// the whole path, and so does a NUL, whether raw or written as %00.
std::optional<std::string> percentDecode(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '%') {
            if (i + 2 >= in.size()) return std::nullopt;
            int hi = hexValue(in[i + 1]);
            int lo = hexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        if (c == '\0') return std::nullopt;
        out.push_back(c);
    }
    return out;
}

std::string_view extensionOf(std::string_view path) {
    auto slash = path.find_last_of('/');
    auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    auto dot = name.find_last_of('.');
    // A leading dot belongs to the name, so .profile has no extension. A dot in a folder name does
    // not count, as only the last segment is searched.
    if (dot == std::string_view::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

std::string lowerCase(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

std::optional<std::string> normaliseRequestPath(std::string_view requestPath) {
    // The query goes before decoding, so an escaped %3F stays part of the file name.
    auto cut = requestPath.find_first_of("?#");
    if (cut != std::string_view::npos) requestPath = requestPath.substr(0, cut);
    auto decoded = percentDecode(requestPath);
    if (!decoded) return std::nullopt;

    std::vector<std::string> segments;
    std::string segment;
    // Ends one segment. Since the split runs on decoded text, /a/%2e%2e/b pushes a, pops it and
    // yields b; a .. with nothing to pop is dropped, and empty segments from doubled slashes
    // vanish.
    auto flush = [&] {
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        segment.clear();
    };
    for (char c : *decoded) {
        if (c == '/' || c == '\\') flush();
        else segment.push_back(c);
    }
    flush();

    std::string key;
    for (const auto& s : segments) {
        if (!key.empty()) key.push_back('/');
        key += s;
    }
    return key;
}

std::string contentTypeFor(std::string_view path) {
    // The size must match the rows: a spare slot would hold an empty name, which a path without
    // extension would match.
    static const std::array<std::pair<std::string_view, std::string_view>, 24> kTypes{{
        {"html", "text/html; charset=utf-8"},
        {"htm", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"json", "application/json"},
        {"map", "application/json"},
        {"webmanifest", "application/manifest+json"},
        {"txt", "text/plain; charset=utf-8"},
        {"md", "text/markdown; charset=utf-8"},
        {"xml", "application/xml"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"ico", "image/x-icon"},
        {"woff2", "font/woff2"},
        {"woff", "font/woff"},
        {"ttf", "font/ttf"},
        {"wasm", "application/wasm"},
        {"mp3", "audio/mpeg"},
        {"pdf", "application/pdf"},
    }};
    auto ext = lowerCase(extensionOf(path));
    for (const auto& [known, type] : kTypes)
        if (known == ext) return std::string(type);
    return "application/octet-stream";
}

ContentTable::ContentTable(const EmbeddedContent& content) : content_(content) {
    for (std::size_t i = 0; i < content.count; ++i) {
        auto path = content.files[i].path;
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        // If two paths are equal once the slash is gone, emplace keeps the first.
        files_.emplace(std::string(path), &content.files[i]);
    }
}

bool ContentTable::contains(std::string_view key) const { return find(key) != nullptr; }

const EmbeddedFile* ContentTable::find(std::string_view key) const {
    auto it = files_.find(key);
    return it == files_.end() ? nullptr : it->second;
}

ServedFile ContentTable::lookup(std::string_view requestPath) const {
    // An undecodable path and the root both end as an empty key and get the entry page.
    auto key = normaliseRequestPath(requestPath).value_or(std::string());
    if (key.empty()) key = kEntryPage;

    // For docs/intro the order is docs/intro, docs/intro.html, docs/intro/index.html, index.html,
    // so an unknown path gets the entry page and not an error.
    const std::string candidates[] = {key, key + ".html", key + "/index.html", std::string(kEntryPage)};
    for (const auto& candidate : candidates) {
        if (const auto* file = find(candidate))
            return ServedFile{candidate, contentTypeFor(candidate), decompress(*file)};
    }
    throw std::runtime_error("the embedded content has no entry page");
}

std::string ContentTable::decompress(const EmbeddedFile& file) const {
    std::string out(file.originalSize, '\0');
    // Holds the room available on entry and the bytes written on return, so a result shorter than
    // the recorded size is rejected too.
    std::size_t decodedSize = out.size();
    auto result = BrotliDecoderDecompress(file.compressedSize, content_.blob + file.offset, &decodedSize,
                                          reinterpret_cast<std::uint8_t*>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != file.originalSize)
        throw std::runtime_error("embedded file is corrupt: " + std::string(file.path));
    return out;
}

}  // namespace vorandell
