#pragma once
// A small PDF writer for documents the service produces itself (mailed reports, receipts): pages of
// headings, paragraphs, figure cards and tables, laid out top to bottom on A4 portrait. Text is set
// with Pango in one Unicode TrueType family (DejaVu Sans by default, which covers Latin with Polish
// accents, Cyrillic and arrows); Cairo embeds the glyphs used. Tables repeat their header row on
// each page they continue on, and every page ends with an "i / N" footer.
#include <string>
#include <vector>

namespace vorandell::pdf {

struct Column {
  std::string label;
  bool alignRight = false;
  double weight = 1;  // share of the table's width
};

struct Card {
  std::string title;
  std::string value;
};

class Document {
 public:
  explicit Document(std::string fontFamily = "DejaVu Sans");

  void heading(const std::string& text, int level = 1);  // level 1 title, 2 section
  void paragraph(const std::string& text, bool muted = false);
  // "Label: value" lines, labels in bold.
  void fields(const std::vector<std::pair<std::string, std::string>>& pairs);
  void cards(const std::vector<Card>& cards);
  // Cells missing from a row print empty.
  void table(const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows);

  // The creation date written into the file ("2026-03-01T10:00:00Z"); without it, the moment of
  // rendering. A fixed date makes the same content give the same bytes.
  void creationDate(std::string isoUtc) { creationDate_ = std::move(isoUtc); }

  // The finished file's bytes; the document may not be added to afterwards.
  std::string render() const;

 private:
  struct Block {
    enum class Kind { Heading, Paragraph, Fields, Cards, Table } kind;
    int level = 0;
    bool muted = false;
    std::vector<std::string> texts;                      // heading/paragraph: one; fields/cards: pairs flattened
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> rows;
  };
  std::string family_;
  std::vector<Block> blocks_;
  std::string creationDate_;
};

}  // namespace vorandell::pdf
