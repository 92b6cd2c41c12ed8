import { describe, expect, it } from 'vitest';
import { decodeEntities, hasTagShape, isBlankRichText, plainTextToHtml, toPlainText } from './plainText';

describe('decodeEntities', () => {
  it.each<[string, string]>([
    ['&nbsp;&amp;&lt;&gt;&quot;&#39;&apos;', ' &<>"\'\''],
    ['&NBSP;&Amp;&LT;&gT;&QUOT;&APOS;', ' &<>"\''],
    ['&#60;&#x3C;&#X3c;', '<<<'],
    ['&#x1F600;', '😀'],
    ['&#128512;', '😀'],
    ['&#1114111;', String.fromCodePoint(0x10ffff)],
    ['a&#1114112;b', 'ab'],
    ['a&#x110000;b', 'ab'],
    ['a&#99999999999999999999999;b', 'ab'],
    // A decoded "&" never starts a second entity.
    ['&amp;#60;', '&#60;'],
    ['&amp;lt;', '&lt;'],
    ['&amp;#x3C;', '&#x3C;'],
    ['&amp;amp;', '&amp;'],
    // Not entities: left as typed.
    ['&copy; &eacute; &lt &#; &#x; &#xZZ; & ;', '&copy; &eacute; &lt &#; &#x; &#xZZ; & ;'],
  ])('%s → %s', (text, decoded) => {
    expect(decodeEntities(text)).toBe(decoded);
  });
});

describe('toPlainText', () => {
  it.each<[string, string | null | undefined, string]>([
    ['nothing', null, ''],
    ['empty', '', ''],
    ['two paragraphs are two lines', '<p>One</p><p>Two</p>', 'One\nTwo'],
    ['empty paragraph and three breaks', '<p></p><br><br><br>', ''],
    ['br variants', 'a<br>b<BR/>c<br />d< br >e<br class="x">f', 'a\nb\nc\nd\ne\nf'],
    ['closing line elements', 'a</div>b</LI>c</h3>d</blockquote>e</pre>f< / p >g', 'a\nb\nc\nd\ne\nf\ng'],
    ['other tags are removed', '<b>bold</b> <a href="https://e.x">link</a><script>x</script>', 'bold linkx'],
    ['runs of breaks shrink to two', '<p>a</p><p><br></p><p><br></p><p><br></p><p>b</p>', 'a\n\nb'],
    ['entities decoded once', '<p>&amp;#60; &amp;lt; &lt;b&gt;</p>', '&#60; &lt; <b>'],
    ['nbsp paragraph is blank', '<p>&nbsp;</p>', ''],
    ['plain text keeps its lines', 'Line 1\nLine 2', 'Line 1\nLine 2'],
    ['surrounding blanks trimmed', '  <p> a </p>  ', 'a'],
    ['a lone "<" is text', 'a < b', 'a < b'],
  ])('%s', (_, value, text) => {
    expect(toPlainText(value)).toBe(text);
  });
});

describe('isBlankRichText', () => {
  it.each<[string | null | undefined, boolean]>([
    [null, true],
    [undefined, true],
    ['', true],
    ['<p><br></p>', true],
    ['<p>&nbsp;</p>', true],
    ['<div><br></div><div><br></div>', true],
    ['<ul><li></li></ul>', true],
    ['<p>x</p>', false],
    ['&#48;', false],
    ['plain', false],
  ])('%j → %s', (value, blank) => {
    expect(isBlankRichText(value)).toBe(blank);
  });
});

describe('hasTagShape', () => {
  it.each<[string, boolean]>([
    ['<p>a</p>', true],
    ['a<br>b', true],
    ['</div>', true],
    ['<a href="x">', true],
    ['<h1 >', true],
    ['a < b and c > d', false],
    ['<1>', false],
    ['< p>', false],
    ['<p', false],
    ['&lt;p&gt;', false],
    ['', false],
  ])('%j → %s', (value, tagged) => {
    expect(hasTagShape(value)).toBe(tagged);
  });
});

describe('plainTextToHtml', () => {
  it.each<[string, string]>([
    ['', ''],
    ['one', '<p>one</p>'],
    ['one\ntwo', '<p>one</p><p>two</p>'],
    ['one\n\ntwo\n', '<p>one</p><p><br></p><p>two</p><p><br></p>'],
    ['<script>"x" & \'y\'</script>', '<p>&lt;script&gt;&quot;x&quot; &amp; &#39;y&#39;&lt;/script&gt;</p>'],
    ['  two  blanks', '<p>&nbsp; two&nbsp; blanks</p>'],
  ])('%j', (text, html) => {
    expect(plainTextToHtml(text)).toBe(html);
  });

  it('gives back the same plain text', () => {
    const text = 'Line 1\nLine 2\n\nLine 4 & <more>';
    expect(toPlainText(plainTextToHtml(text))).toBe(text);
  });
});
