#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorandell {

// One file of the web client as the build stored it: Brotli-compressed bytes
// inside one blob that is linked into the executable.
struct EmbeddedFile {
    std::string_view path;  // absolute, e.g. "/index.html"
    std::size_t offset;
    std::size_t compressedSize;
    std::size_t originalSize;
};

struct EmbeddedContent {
    const EmbeddedFile* files;
    std::size_t count;
    const unsigned char* blob;
};

// Defined by the source file generated from the web build output; every
// executable links exactly one.
const EmbeddedContent& embeddedContent();

// The host configuration (window, permissions, updater) as embedded JSON;
// generated beside the content so each executable carries its own.
std::string_view embeddedConfig();

}  // namespace vorandell
