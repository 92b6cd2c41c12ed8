#include "support/pdf_text.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>

namespace vorandell::testing {

std::string pdfFileText(const std::filesystem::path& file) {
  std::string text;
  if (FILE* pipe = ::popen(("pdftotext -enc UTF-8 '" + file.string() + "' - 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
  }
  return text;
}

std::string pdfText(const std::string& bytes) {
  static std::atomic<int> next{0};
  const auto file = std::filesystem::temp_directory_path() /
                    ("vorandell-pdf-" + std::to_string(::getpid()) + "-" + std::to_string(next++) + ".pdf");
  std::ofstream(file, std::ios::binary) << bytes;
  auto text = pdfFileText(file);
  std::filesystem::remove(file);
  return text;
}

}  // namespace vorandell::testing
