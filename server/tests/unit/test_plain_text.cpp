// Rich-text descriptions as plain text: what search matches and what the service itself shows.
#include <gtest/gtest.h>

#include "util/plain_text.h"

using vorandell::util::plainText;

TEST(PlainText, MarkupBecomesLinesAndEntitiesAreDecodedOnce) {
  struct Case {
    const char* html;
    const char* text;
  };
  const Case cases[] = {
      {"", ""},
      {"just text", "just text"},
      {"Line 1\nLine 2", "Line 1\nLine 2"},
      // Blocks and <br> end lines; other tags vanish.
      {"<p>One</p><p>Two</p>", "One\nTwo"},
      {"<div>One</div><div>Two</div>", "One\nTwo"},
      {"a<br>b<BR/>c<br />d<br class=\"x\">e", "a\nb\nc\nd\ne"},
      {"<ul><li>x</li><li>y</li></ul>", "x\ny"},
      {"<h1>Title</h1><blockquote>q</blockquote><pre>p</pre>", "Title\nq\np"},
      {"<H2>Up</H2>text", "Up\ntext"},
      {"<p><strong>bold</strong> and <em>it</em> <a href=\"https://x.example/?a=1&amp;b=2\">link</a></p>",
       "bold and it link"},
      {"<span title=\"a > b\">kept</span>", "kept"},
      {"a<!-- <p>hidden</p> -->b", "ab"},
      {"<!DOCTYPE html><?xml version=\"1.0\"?>x", "x"},
      {"<script>alert(1)</script>", "alert(1)"},
      // A "<" that opens no tag is text.
      {"a < b and c<3", "a < b and c<3"},
      {"1 <2", "1 <2"},
      {"x </ y", "x </ y"},
      // Entities: named in any case, decimal and hex, one pass.
      {"Tom &amp; Jerry", "Tom & Jerry"},
      {"&LT;b&GT; &quot;q&quot; &apos;s&#39;", "<b> \"q\" 's'"},
      {"a&nbsp;b", "a b"},
      {"&#60;&#x3C;&#X3c;", "<<<"},
      {"&#8364; &#x1F600;", "\u20ac \U0001F600"},
      {"&amp;lt;", "&lt;"},
      {"&amp;#60;", "&#60;"},
      {"&#1114112;|&#xD800;|&#0;|&#99999999999999999999;", "|||"},
      {"&unknown; & &amp &#; &#x;", "&unknown; & &amp &#; &#x;"},
      // Decoded markup is text, never read as a tag.
      {"&lt;p&gt;not a paragraph&lt;/p&gt;", "<p>not a paragraph</p>"},
      // Blank lines collapse to one; the ends are trimmed.
      {"<p>a</p><p></p><p></p><p></p><p>b</p>", "a\n\nb"},
      {"<p><br></p>", ""},
      {"<p>&nbsp;</p>", ""},
      {"  <p> x </p>  ", "x"},
      // Content after a stray closing tag is kept.
      {"a</div>b", "a\nb"},
  };
  for (const auto& c : cases) EXPECT_EQ(plainText(c.html), c.text) << c.html;
}

TEST(PlainText, LongDescriptionsAreConvertedWithoutRecursion) {
  std::string html;
  for (int i = 0; i < 20000; ++i) html += "<p>x</p>";
  const auto text = plainText(html);
  EXPECT_EQ(text.size(), 20000u * 2 - 1);
  EXPECT_EQ(plainText("<!--" + std::string(200000, '-')), "");
}
