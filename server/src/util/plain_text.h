#pragma once
// Rich-text descriptions (HTML from the editors, or plain text from other writers) as plain text:
// what search matches and what the service itself shows, so markup and entity names never count
// as words and nothing the service renders carries the raw markup.
#include <string>
#include <string_view>

namespace vorandell::util {

// <br> and the end of a paragraph, div, list item, heading, quote or preformatted block become a
// line break; every other tag, comment and declaration is dropped; entities (&amp; &lt; &gt; &quot;
// &apos; &nbsp; in any case, &#NNN; and &#xHH;) are decoded in the same single pass, so "&amp;lt;"
// stays "&lt;"; three or more line breaks become two; the result is trimmed. A "<" that does not
// open a tag is text.
std::string plainText(std::string_view html);

}  // namespace vorandell::util
