#pragma once

#include "content/embedded.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorandell {

struct ServedFile {
    std::string path;         // the table entry that answered, without leading slash
    std::string contentType;
    std::string bytes;        // decompressed
};

// Reduces a request path to a table key: percent-decoded, separators unified,
// "." and ".." resolved without ever climbing above the root, no leading slash.
// Returns nullopt when the path cannot name a file (bad escape, NUL byte).
std::optional<std::string> normaliseRequestPath(std::string_view requestPath);

std::string contentTypeFor(std::string_view path);

class ContentTable {
public:
    explicit ContentTable(const EmbeddedContent& content);

    // Path, path + ".html", path + "/index.html", else the entry page.
    // Throws when even the entry page is missing or a stored file is corrupt.
    ServedFile lookup(std::string_view requestPath) const;

    bool contains(std::string_view key) const;
    std::size_t size() const { return files_.size(); }

private:
    const EmbeddedFile* find(std::string_view key) const;
    std::string decompress(const EmbeddedFile& file) const;

    const EmbeddedContent& content_;
    std::map<std::string, const EmbeddedFile*, std::less<>> files_;
};

}  // namespace vorandell
