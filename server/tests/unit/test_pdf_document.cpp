// The PDF writer, read back with pdftotext: Unicode text survives (the font is embedded), a long
// table continues over pages with its header row on each, and every page carries "i / N".
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "pdf/document.h"
#include "support/pdf_text.h"

using vorandell::testing::pdfText;

namespace {


std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

std::string withoutSpaces(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' && c != '\n') out += c;
  }
  return out;
}

}  // namespace

TEST(PdfDocument, LongTablesRepeatTheirHeaderOnEveryPageAndPagesAreNumbered) {
  vorandell::pdf::Document doc;
  doc.heading("Informe → Отчёт → Raport żółć");
  doc.fields({{"Organización", "Łódź Ñandú"}});
  doc.cards({{"Total", "250"}, {"Hechas", "12"}});
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= 250; ++i) rows.push_back({"Fila " + std::to_string(i), std::to_string(i * 3)});
  doc.table({{"ColumnaTítulo", false, 3}, {"Cifra", true}}, rows);
  doc.paragraph("Fin del informe");

  const auto bytes = doc.render();
  ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u);
  const auto text = pdfText(bytes);
  for (const char* part : {"Informe → Отчёт → Raport żółć", "Łódź Ñandú", "Fila 125", "Fila 250", "Fin del informe"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  const auto pages = count(text, "\f");
  ASSERT_GT(pages, 2u) << "250 rows do not fit on two pages";
  EXPECT_EQ(count(text, "ColumnaTítulo"), pages) << "the header row on every page";
  // pdftotext spaces the right-aligned footer its own way.
  const auto footers = withoutSpaces(text);
  for (std::size_t page = 1; page <= pages; ++page) {
    EXPECT_NE(footers.find(std::to_string(page) + "/" + std::to_string(pages)), std::string::npos) << page;
  }
}

TEST(PdfDocument, AnEmptyDocumentIsOneNumberedPage) {
  const auto text = pdfText(vorandell::pdf::Document().render());
  EXPECT_EQ(count(text, "\f"), 1u);
  EXPECT_NE(withoutSpaces(text).find("1/1"), std::string::npos);
}
