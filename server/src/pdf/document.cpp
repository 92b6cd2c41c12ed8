/*
 * Turns a list of recorded blocks into the bytes of a paged PDF. The Document methods only append
 * blocks; render then walks them twice with a fresh Pen on one Cairo context, first to count the
 * pages and then to draw them with that count in the footers. The draw functions share one
 * pattern: measure, call ensure for the height, draw at pen.y, move pen.y on. Both passes must
 * break pages at the same places, so no height may depend on whether the pen draws.
 */
#include "pdf/document.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace vorandell::pdf {

namespace {

// A4 portrait in points.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 42;
// Blocks may reach down to 841.89 - 42 - 30 = 769.89; the footer is set at 803.89, inside the
// bottom margin.
constexpr double kFooterSpace = 30;
constexpr double kCellPad = 4;
constexpr int kCardsPerRow = 3;

struct Colour {
  double r, g, b;
};
constexpr Colour kInk{0.13, 0.15, 0.18};
constexpr Colour kMuted{0.42, 0.45, 0.50};
constexpr Colour kRule{0.82, 0.84, 0.87};
constexpr Colour kHeaderFill{0.93, 0.94, 0.96};

// Fontconfig and Pango keep process-wide caches; one document is laid out at a time.
std::mutex& renderMutex() {
  static std::mutex mutex;
  return mutex;
}

struct TextStyle {
  double size = 10;
  bool bold = false;
  bool alignRight = false;
  Colour colour = kInk;
};

// Lays the blocks out page by page. The first pass only measures (to learn the page count the
// footers print); the second draws.
class Pen {
 public:
  // `family` is kept as a reference and has to outlive the pen. totalPages is only printed when
  // drawing, so the measuring pass can hand in 0.
  Pen(cairo_t* cr, const std::string& family, bool draw, int totalPages)
      : cr_(cr), family_(family), draw_(draw), totalPages_(totalPages) {}

  // Height of `text` once wrapped to `width`, as a whole number. It works in both passes, unlike
  // text, box and rule, which do nothing while measuring.
  double measure(const std::string& text, double width, const TextStyle& style) {
    auto layout = make(text, width, style);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout.get(), &w, &h);
    return h;
  }

  // The width of `text` on one line.
  double naturalWidth(const std::string& text, const TextStyle& style) {
    auto layout = make(text, -1, style);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout.get(), &w, &h);
    return w;
  }

  void text(double x, double y, double width, const std::string& text, const TextStyle& style) {
    if (!draw_) return;
    auto layout = make(text, width, style);
    cairo_set_source_rgb(cr_, style.colour.r, style.colour.g, style.colour.b);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout.get());
  }

  void box(double x, double y, double w, double h, Colour fill, bool stroke) {
    if (!draw_) return;
    cairo_rectangle(cr_, x, y, w, h);
    cairo_set_source_rgb(cr_, fill.r, fill.g, fill.b);
    if (stroke) {
      cairo_set_line_width(cr_, 0.6);
      cairo_stroke(cr_);
    } else {
      cairo_fill(cr_);
    }
  }

  void rule(double y) {
    if (!draw_) return;
    cairo_set_source_rgb(cr_, kRule.r, kRule.g, kRule.b);
    cairo_set_line_width(cr_, 0.6);
    cairo_move_to(cr_, kMargin, y);
    cairo_line_to(cr_, kPageWidth - kMargin, y);
    cairo_stroke(cr_);
  }

  // Starts a new page unless `height` more fits on this one; answers whether it did.
  bool ensure(double height) {
    // A block of height 80 at y 700 would end at 780, past 769.89, and moves to the next page. At
    // the top of a page a block stays whatever its height, as another break would only leave an
    // empty page behind.
    if (y + height <= kPageHeight - kMargin - kFooterSpace || y == kMargin) return false;
    endPage();
    return true;
  }

  void endPage() {
    // The footer goes first, since it prints page_ and cairo_show_page closes the page being
    // drawn. The measuring pass counts the page but emits none.
    footer();
    if (draw_) cairo_show_page(cr_);
    ++page_;
    y = kMargin;
  }

  // Closes the last page without counting another, so page_ is the total. A document without
  // blocks still gives one page, labelled 1 / 1.
  int finish() {
    footer();
    if (draw_) cairo_show_page(cr_);
    return page_;
  }

  double y = kMargin;

 private:
  using Layout = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;

  Layout make(const std::string& text, double width, const TextStyle& style) {
    Layout layout(pango_cairo_create_layout(cr_), &g_object_unref);
    auto* font = pango_font_description_new();
    pango_font_description_set_family(font, family_.c_str());
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is not scaled by a screen resolution, so 10 means 10 points on this PDF
    // surface. Pango counts in units of 1/PANGO_SCALE, hence the factor.
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    // -1 turns wrapping off, which naturalWidth relies on. With a width set, WORD_CHAR breaks
    // between words and splits a word only when it does not fit a line by itself.
    pango_layout_set_width(layout.get(), width < 0 ? -1 : static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout.get(), style.alignRight ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
    return layout;
  }

  void footer() {
    const auto label = std::to_string(page_) + " / " + std::to_string(totalPages_);
    text(kMargin, kPageHeight - kMargin + 4, kPageWidth - 2 * kMargin, label,
         {.size = 8, .alignRight = true, .colour = kMuted});
  }

  cairo_t* cr_;
  const std::string& family_;
  bool draw_;
  int totalPages_;
  int page_ = 1;
};

constexpr double kContentWidth = kPageWidth - 2 * kMargin;

void drawHeading(Pen& pen, const std::string& text, int level) {
  const TextStyle style{.size = level <= 1 ? 18.0 : 13.0, .bold = true};
  const double h = pen.measure(text, kContentWidth, style);
  // Of the 30 points reserved beyond h, a section heading uses 8 above and 6 below, which leaves
  // 16 for what follows.
  pen.ensure(h + (level <= 1 ? 8 : 30));  // a section heading keeps some of its content with it
  pen.y += level <= 1 ? 0 : 8;
  pen.text(kMargin, pen.y, kContentWidth, text, style);
  pen.y += h + 6;
}

void drawParagraph(Pen& pen, const std::string& text, bool muted) {
  const TextStyle style{.size = muted ? 8.5 : 10.0, .colour = muted ? kMuted : kInk};
  const double h = pen.measure(text, kContentWidth, style);
  pen.ensure(h);
  pen.text(kMargin, pen.y, kContentWidth, text, style);
  pen.y += h + 6;
}

void drawFields(Pen& pen, const std::vector<std::string>& flat) {
  constexpr double kLabelWidth = 130;
  for (std::size_t i = 0; i + 1 < flat.size(); i += 2) {
    const TextStyle label{.size = 9.5, .bold = true};
    const TextStyle value{.size = 9.5};
    const double h = std::max(pen.measure(flat[i], kLabelWidth, label), pen.measure(flat[i + 1], kContentWidth - kLabelWidth, value));
    pen.ensure(h);
    pen.text(kMargin, pen.y, kLabelWidth, flat[i], label);
    pen.text(kMargin + kLabelWidth, pen.y, kContentWidth - kLabelWidth, flat[i + 1], value);
    pen.y += h + 2;
  }
  pen.y += 6;
}

void drawCards(Pen& pen, const std::vector<std::string>& flat) {
  constexpr double kGap = 8;
  const double width = (kContentWidth - kGap * (kCardsPerRow - 1)) / kCardsPerRow;
  const TextStyle title{.size = 8.5, .colour = kMuted};
  const TextStyle value{.size = 16, .bold = true};
  const std::size_t count = flat.size() / 2;
  // Five cards give a row of three and a row of two, all of the same width. Each row takes the
  // height of its tallest card, so the boxes line up.
  for (std::size_t first = 0; first < count; first += kCardsPerRow) {
    const std::size_t last = std::min(count, first + kCardsPerRow);
    double height = 0;
    for (std::size_t c = first; c < last; ++c) {
      height = std::max(height, pen.measure(flat[2 * c], width - 2 * kCellPad, title) +
                                    pen.measure(flat[2 * c + 1], width - 2 * kCellPad, value));
    }
    // One pad above the title, one between title and value, one below the value.
    height += 3 * kCellPad;
    pen.ensure(height);
    for (std::size_t c = first; c < last; ++c) {
      const double x = kMargin + static_cast<double>(c - first) * (width + kGap);
      pen.box(x, pen.y, width, height, kHeaderFill, false);
      pen.text(x + kCellPad, pen.y + kCellPad, width - 2 * kCellPad, flat[2 * c], title);
      pen.text(x + kCellPad, pen.y + 2 * kCellPad + pen.measure(flat[2 * c], width - 2 * kCellPad, title),
               width - 2 * kCellPad, flat[2 * c + 1], value);
    }
    pen.y += height + kGap;
  }
  pen.y += 4;
}

// Column widths: every column at least as wide as the longest word of its header (so a heading is
// never split inside a word); the rest of the width goes by weight to the text columns, as figures
// (right-aligned) are short. Headers too wide for the page together fall back to plain shares.
std::vector<double> columnWidths(Pen& pen, const std::vector<Column>& columns, const TextStyle& headStyle) {
  std::vector<double> least;
  double total = 0, weights = 0, textWeights = 0;
  for (const auto& c : columns) {
    double widest = 0;
    std::size_t start = 0;
    // Walks the words between spaces: "Due date" measures "Due" and then "date". The <= lets an
    // empty label through once.
    while (start <= c.label.size()) {
      const auto end = std::min(c.label.find(' ', start), c.label.size());
      widest = std::max(widest, pen.naturalWidth(c.label.substr(start, end - start), headStyle));
      start = end + 1;
    }
    // Padding on both sides plus one point of slack, as the measured width is a rounded one.
    least.push_back(widest + 2 * kCellPad + 1);
    total += least.back();
    // The floor of 0.1 leaves a column of weight zero or below a share and keeps the divisor above
    // zero.
    weights += std::max(0.1, c.weight);
    if (!c.alignRight) textWeights += std::max(0.1, c.weight);
  }
  std::vector<double> widths;
  const bool headersFit = total <= kContentWidth;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const double weight = std::max(0.1, columns[i].weight);
    if (!headersFit) {
      widths.push_back(kContentWidth * weight / weights);
    } else if (textWeights > 0) {
      // With least widths 50, 40 and 30, weights 2, 1 and 1 and the third column right-aligned,
      // 391.28 points are spare: the text columns grow to about 310.85 and 170.43, and the third
      // stays at 30.
      widths.push_back(least[i] + (columns[i].alignRight ? 0 : (kContentWidth - total) * weight / textWeights));
    } else {
      widths.push_back(least[i] + (kContentWidth - total) * weight / weights);
    }
  }
  return widths;
}

void drawTable(Pen& pen, const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows) {
  if (columns.empty()) return;
  const TextStyle headStyle{.size = 7.5, .bold = true};
  const TextStyle cellStyle{.size = 8.5};
  const auto widths = columnWidths(pen, columns, headStyle);
  std::vector<double> xs;
  double x = kMargin;
  for (const auto w : widths) {
    xs.push_back(x);
    x += w;
  }
  const auto rowHeight = [&](const auto& cellOf, const TextStyle& base) {
    double h = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      h = std::max(h, pen.measure(cellOf(i), widths[i] - 2 * kCellPad, base));
    }
    return h + 2 * kCellPad;
  };
  const auto drawRow = [&](const auto& cellOf, const TextStyle& base, double h, bool header) {
    if (header) pen.box(kMargin, pen.y, kContentWidth, h, kHeaderFill, false);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      TextStyle style = base;
      style.alignRight = columns[i].alignRight;
      pen.text(xs[i] + kCellPad, pen.y + kCellPad, widths[i] - 2 * kCellPad, cellOf(i), style);
    }
    pen.y += h;
    pen.rule(pen.y);
  };
  const auto headCell = [&](std::size_t i) -> const std::string& { return columns[i].label; };
  const double headHeight = rowHeight(headCell, headStyle);

  const std::string empty;
  // Reserves room for the header together with the first row, so that a header is not left at the
  // foot of a page with its rows on the next.
  pen.ensure(headHeight + (rows.empty() ? 0 : rowHeight([&](std::size_t i) -> const std::string& { return i < rows[0].size() ? rows[0][i] : empty; }, cellStyle)));
  drawRow(headCell, headStyle, headHeight, true);
  for (const auto& row : rows) {
    // Short rows read `empty` past their end. It is declared outside the lambdas because they
    // return references.
    const auto cell = [&](std::size_t i) -> const std::string& { return i < row.size() ? row[i] : empty; };
    const double h = rowHeight(cell, cellStyle);
    // True means that a new page has begun, so the header is repeated before the row. Rows are
    // moved whole, not split between pages.
    if (pen.ensure(h)) drawRow(headCell, headStyle, headHeight, true);
    drawRow(cell, cellStyle, h, false);
  }
  pen.y += 10;
}

// Cairo hands over its output chunk by chunk; `closure` is the `bytes` string of render. Appending
// by length keeps zero bytes.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Document::Document(std::string fontFamily) : family_(std::move(fontFamily)) {}

void Document::heading(const std::string& text, int level) {
  blocks_.push_back({.kind = Block::Kind::Heading, .level = level, .texts = {text}});
}

void Document::paragraph(const std::string& text, bool muted) {
  blocks_.push_back({.kind = Block::Kind::Paragraph, .muted = muted, .texts = {text}});
}

void Document::fields(const std::vector<std::pair<std::string, std::string>>& pairs) {
  Block block{.kind = Block::Kind::Fields};
  for (const auto& [label, value] : pairs) block.texts.insert(block.texts.end(), {label, value});
  blocks_.push_back(std::move(block));
}

void Document::cards(const std::vector<Card>& cards) {
  Block block{.kind = Block::Kind::Cards};
  for (const auto& card : cards) block.texts.insert(block.texts.end(), {card.title, card.value});
  blocks_.push_back(std::move(block));
}

void Document::table(const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows) {
  blocks_.push_back({.kind = Block::Kind::Table, .columns = columns, .rows = rows});
}

std::string Document::render() const {
  std::lock_guard lock(renderMutex());
  std::string bytes;
  auto* surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, kPageWidth, kPageHeight);
  if (!creationDate_.empty()) {
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, creationDate_.c_str());
  }
  auto* cr = cairo_create(surface);
  const auto layOut = [&](bool draw, int totalPages) {
    Pen pen(cr, family_, draw, totalPages);
    for (const auto& b : blocks_) {
      switch (b.kind) {
        case Block::Kind::Heading: drawHeading(pen, b.texts[0], b.level); break;
        case Block::Kind::Paragraph: drawParagraph(pen, b.texts[0], b.muted); break;
        case Block::Kind::Fields: drawFields(pen, b.texts); break;
        case Block::Kind::Cards: drawCards(pen, b.texts); break;
        case Block::Kind::Table: drawTable(pen, b.columns, b.rows); break;
      }
    }
    return pen.finish();
  };
  // This pass draws nothing and shows no page, so running it on the same context adds no pages to
  // the file.
  const int pages = layOut(false, 0);
  layOut(true, pages);
  cairo_destroy(cr);
  // Finishing writes the rest of the file through appendBytes, so `bytes` is complete only after
  // it. The status is read afterwards to cover that last write, and before the surface is
  // destroyed.
  cairo_surface_finish(surface);
  const auto status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(std::string("pdf: ") + cairo_status_to_string(status));
  return bytes;
}

}  // namespace vorandell::pdf
