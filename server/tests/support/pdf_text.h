#pragma once
// The text of a PDF as a reader's tools see it: pdftotext (poppler-utils), UTF-8.
#include <filesystem>
#include <string>

namespace vorandell::testing {

std::string pdfFileText(const std::filesystem::path& file);
// Writes the bytes to a scratch file first.
std::string pdfText(const std::string& bytes);

}  // namespace vorandell::testing
