/*
 * Reduces HTML to readable text in one pass from left to right. At each '<' plainText asks
 * markupEnd how far the markup reaches and breaksLine whether it leaves a line break; at each '&'
 * it asks decodeEntity. Whatever these decline is copied as an ordinary character. Runs of line
 * breaks are shortened and the ends trimmed after the pass, when breaks from tags and breaks from
 * the text can be counted together.
 */
#include "util/plain_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>

#include "util/utf8.h"

namespace vorandell::util {

namespace {

// The cast matters: std::isalpha is undefined for negative values, which bytes of UTF-8 text can
// be.
bool isAsciiLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The entity at `text[at]` ('&'): appends what it stands for and returns its length, or 0 when no
// entity starts there. A numeric entity beyond U+10FFFF (or a NUL or surrogate, which text cannot
// hold) stands for nothing.
std::size_t decodeEntity(std::string_view text, std::size_t at, std::string& out) {
  const auto semicolon = text.find(';', at);
  // A semicolon further than 32 characters away does not belong to this '&', so an ampersand in
  // ordinary prose stays as it is.
  if (semicolon == std::string_view::npos || semicolon - at > 32) return 0;
  const auto body = text.substr(at + 1, semicolon - at - 1);
  const auto length = semicolon - at + 1;
  if (body.size() >= 2 && body[0] == '#') {
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const auto digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    std::uint64_t value = 0;
    for (char c : digits) {
      const bool ok = hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c));
      if (!ok) return 0;
      const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
      // Growth stops once the value passes 0x10FFFF; otherwise a long run of digits could wrap
      // around 64 bits and land on a valid character. The remaining digits are still checked.
      if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    }
    if (value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) appendUtf8(out, static_cast<char32_t>(value));
    // The full length is returned even when nothing was appended, so an impossible number vanishes
    // from the text; 0 would leave it there as typed.
    return length;
  }
  static const std::array<std::pair<const char*, const char*>, 6> named = {
      {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}}};
  const auto name = lower(body);
  for (const auto& [entity, meaning] : named) {
    if (name == entity) {
      out += meaning;
      return length;
    }
  }
  return 0;
}

// The end of the markup starting at `text[at]` ('<'), past its '>', or nullopt when it is not
// markup. Quoted attribute values may hold '>'.
std::optional<std::size_t> markupEnd(std::string_view text, std::size_t at) {
  if (text.substr(at, 4) == "<!--") {
    const auto close = text.find("-->", at + 4);
    // A comment that is not closed swallows the rest of the text.
    return close == std::string_view::npos ? text.size() : close + 3;
  }
  const std::size_t next = at + 1;
  if (next >= text.size()) return std::nullopt;
  const bool declaration = text[next] == '!' || text[next] == '?';
  // A letter must follow '<' or "</", which keeps "a < b" and "<3" as text.
  const bool tag = isAsciiLetter(text[next]) || (text[next] == '/' && next + 1 < text.size() && isAsciiLetter(text[next + 1]));
  if (!declaration && !tag) return std::nullopt;
  char quote = 0;
  for (std::size_t i = next; i < text.size(); ++i) {
    const char c = text[i];
    // A quote is ended by the same character that opened it. In <a title="x>y"> the first '>' is
    // inside the quotes, so the end is found after the second.
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  // Without a closing '>', or with a quote left open, the '<' counts as text and the caller goes
  // on with the next character.
  return std::nullopt;
}

// Whether the markup text[at, end) is a line break or the end of a block.
bool breaksLine(std::string_view markup) {
  const bool closing = markup.size() > 2 && markup[1] == '/';
  std::size_t i = closing ? 2 : 1;
  std::size_t start = i;
  while (i < markup.size() && std::isalnum(static_cast<unsigned char>(markup[i]))) ++i;
  // The name stops at the first character that is not a letter or digit, so "<br/>" and "<br
  // class=x>" both give "br". Comments and declarations give an empty name and break no line.
  const auto name = lower(markup.substr(start, i - start));
  if (name == "br") return true;
  // Opening block tags add nothing: "<p>a</p><p>b</p>" becomes "a\nb\n", and trimming removes the
  // last break.
  if (!closing) return false;
  static const std::array<const char*, 11> blocks = {"p", "div", "li", "h1", "h2", "h3", "h4", "h5", "h6",
                                                     "blockquote", "pre"};
  return std::find(blocks.begin(), blocks.end(), name) != blocks.end();
}

std::string collapseBlankLines(const std::string& text) {
  std::string out;
  int run = 0;
  for (char c : text) {
    // Any other character, even a space, resets the run, so just directly adjacent breaks are
    // shortened: four in a row become two.
    run = c == '\n' ? run + 1 : 0;
    if (run <= 2) out += c;
  }
  return out;
}

std::string trimmed(const std::string& text) {
  const char* space = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(space);
  // After this test a non-space character is known to exist, so find_last_not_of below cannot
  // fail.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

std::string plainText(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      // When markupEnd gives nullopt, control falls through to the plain copy at the bottom. Each
      // path moves `i` forward by at least one, which is what ends the loop.
      if (const auto end = markupEnd(html, i)) {
        if (breaksLine(html.substr(i, *end - i))) out += '\n';
        i = *end;
        continue;
      }
    } else if (html[i] == '&') {
      if (const auto length = decodeEntity(html, i, out)) {
        i += length;
        continue;
      }
    }
    out += html[i++];
  }
  return trimmed(collapseBlankLines(out));
}

}  // namespace vorandell::util
