import { afterEach, describe, expect, it, vi } from 'vitest';
import { editableHtml, isAllowedLinkTarget, sanitize } from './sanitize';

const SAFE_REL = 'target="_blank" rel="noopener noreferrer nofollow"';

describe('sanitize', () => {
  it.each<[string, string, string]>([
    // Scripts and other executable markup: the element goes, its text stays as inert text.
    ['script text stays as text', '<b>bold</b><script>x</script>', '<b>bold</b>x'],
    ['script markup is escaped text', '<script><img src=x onerror=alert(1)></script>', '&lt;img src=x onerror=alert(1)&gt;'],
    ['style text stays as text', '<style>p{color:red}</style><p>a</p>', 'p{color:red}<p>a</p>'],
    ['iframe content is text', '<iframe src="https://e.x"><script>alert(1)</script></iframe>', '&lt;script&gt;alert(1)&lt;/script&gt;'],
    ['object and embed go', '<object data="x.swf"><embed src="x.swf">t</object>', 't'],
    ['span with an erroring image leaves nothing', '<span><img src="x" onerror="alert(1)"></span>', ''],
    ['noscript is parsed as markup and unwrapped', '<noscript><p title="</noscript><img src=x onerror=alert(1)>">a</p></noscript>', '<p>a</p>'],
    ['template content is dropped', '<template><script>alert(1)</script>t</template>ok', 'ok'],
    ['form controls go', '<form action="https://e.x"><input value="v"><button>b</button></form>', 'b'],
    // Attributes.
    ['event handlers go', '<p onclick="alert(1)" onmouseover=alert(1)>a</p>', '<p>a</p>'],
    ['style and class go', '<strong style="background:url(javascript:alert(1))" class="c" id="i">a</strong>', '<strong>a</strong>'],
    ['attributes of allowed blocks go', '<ul type="a"><li value="3" data-x="1">a</li></ul>', '<ul><li>a</li></ul>'],
    // Links.
    ['https link gets target and rel', '<a href="https://e.x/a?b=1&amp;c=2">a</a>', `<a href="https://e.x/a?b=1&amp;c=2" ${SAFE_REL}>a</a>`],
    ['scheme in capitals is kept', '<a href="HTTPS://E.X">a</a>', `<a href="HTTPS://E.X" ${SAFE_REL}>a</a>`],
    ['mailto kept', '<a href="mailto:a@e.x">m</a>', `<a href="mailto:a@e.x" ${SAFE_REL}>m</a>`],
    ['tel kept', '<a href="TEL:+34600">t</a>', `<a href="TEL:+34600" ${SAFE_REL}>t</a>`],
    ['own target and rel are replaced', '<a href="http://e.x" target="_self" rel="opener">a</a>', `<a href="http://e.x" ${SAFE_REL}>a</a>`],
    ['javascript: loses the address', '<a href="javascript:alert(1)">a</a>', '<a>a</a>'],
    ['JaVaScRiPt: loses the address', '<a href="JaVaScRiPt:alert(1)">a</a>', '<a>a</a>'],
    ['leading blank before javascript:', '<a href=" javascript:alert(1)">a</a>', '<a>a</a>'],
    ['tab inside the scheme', '<a href="java\tscript:alert(1)">a</a>', '<a>a</a>'],
    ['entity-encoded scheme', '<a href="&#106;avascript:alert(1)">a</a>', '<a>a</a>'],
    ['hex-encoded colon', '<a href="javascript&#x3A;alert(1)">a</a>', '<a>a</a>'],
    ['newline-encoded scheme', '<a href="jav&#x0A;ascript:alert(1)">a</a>', '<a>a</a>'],
    ['data: URL', '<a href="data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==">a</a>', '<a>a</a>'],
    ['DATA: URL in capitals', '<a href="DATA:text/html,<script>alert(1)</script>">a</a>', '<a>a</a>'],
    ['vbscript: URL', '<a href="vbscript:msgbox(1)">a</a>', '<a>a</a>'],
    ['relative address', '<a href="/admin">a</a>', '<a>a</a>'],
    ['protocol-relative address', '<a href="//evil.example">a</a>', '<a>a</a>'],
    ['link without address keeps no attributes', '<a name="n" target="_blank">a</a>', '<a>a</a>'],
    // Foreign content.
    ['svg with script', '<svg><script>alert(1)</script><a href="javascript:alert(1)">s</a></svg>', 'alert(1)s'],
    ['svg link is not an HTML link', '<svg><a href="https://e.x">s</a></svg>', 's'],
    ['svg onload', '<svg onload="alert(1)"><circle r="1"/></svg>t', 't'],
    ['math with link', '<math><mtext><a href="javascript:alert(1)">m</a></mtext></math>', '<a>m</a>'],
    ['svg style mutation', '<svg></p><style><a id="</style><img src=1 onerror=alert(1)>">', '<p></p>&lt;a id=""&gt;'],
    // Line elements keep their lines.
    ['div becomes a paragraph', '<div>one</div><div>two</div>', '<p>one</p><p>two</p>'],
    ['empty typed line keeps its break', '<div>one</div><div><br></div><div>two</div>', '<p>one</p><p><br></p><p>two</p>'],
    ['headings become paragraphs', '<h1>T</h1><h6 class="x">s</h6>', '<p>T</p><p>s</p>'],
    ['div holding blocks is unwrapped', '<div><p>a</p><ul><li>b</li></ul></div>', '<p>a</p><ul><li>b</li></ul>'],
    ['nested divs give one paragraph each', '<div><div>a</div><div>b</div></div>', '<p>a</p><p>b</p>'],
    ['div inside inline markup', '<b><div>a</div></b>', '<b><p>a</p></b>'],
    // Structure and parsing.
    ['content after a stray closing tag is kept', 'a</div>b', 'ab'],
    ['stray closing tags of allowed elements', '<p>a</p></p></li>b', '<p>a</p><p></p>b'],
    ['unclosed tags are closed', '<b><i>x', '<b><i>x</i></b>'],
    ['misnested tags are repaired', '<b><i>x</b>y</i>', '<b><i>x</i></b><i>y</i>'],
    ['disallowed wrapper inside allowed list', '<ul><li><span style="x">a</span></li></ul>', '<ul><li>a</li></ul>'],
    ['every allowed element survives', '<p>p<br><strong>s</strong><b>b</b><em>e</em><i>i</i><u>u</u><s>s</s><strike>k</strike></p><ol><li>l</li></ol><blockquote>q</blockquote><pre><code>c</code></pre>', '<p>p<br><strong>s</strong><b>b</b><em>e</em><i>i</i><u>u</u><s>s</s><strike>k</strike></p><ol><li>l</li></ol><blockquote>q</blockquote><pre><code>c</code></pre>'],
    // Comments and entities.
    ['comments go', 'a<!-- <script>alert(1)</script> -->b', 'ab'],
    ['conditional comment goes', '<!--[if IE]><script>alert(1)</script><![endif]-->ok', 'ok'],
    ['CDATA in HTML ends at the first ">"', '<![CDATA[<script>alert(1)</script>]]>ok', 'alert(1)]]&gt;ok'],
    ['processing instruction goes', '<?xml version="1.0"?>ok', 'ok'],
    ['entities stay text', '&lt;script&gt;alert(1)&lt;/script&gt; &amp;', '&lt;script&gt;alert(1)&lt;/script&gt; &amp;'],
    ['plain text passes', 'just text', 'just text'],
    ['empty', '', ''],
  ])('%s', (_, value, expected) => {
    expect(sanitize(value)).toBe(expected);
  });

  it('is stable when its own output is sanitised again', () => {
    const once = sanitize('<div>a<div>b</div></div><a href="https://e.x" onclick="x">l</a><script>s</script>');
    expect(sanitize(once)).toBe(once);
  });

  describe('without an HTML parser', () => {
    afterEach(() => vi.unstubAllGlobals());

    it('removes every tag and escapes what is left', () => {
      vi.stubGlobal('DOMParser', undefined);
      expect(sanitize('<b>a</b> < b <img src=x onerror=alert(1)')).toBe('a &lt; b &lt;img src=x onerror=alert(1)');
    });
  });
});

describe('isAllowedLinkTarget', () => {
  it.each<[string, boolean]>([
    ['http://e.x', true],
    ['HTTPS://e.x', true],
    ['mailto:a@e.x', true],
    ['Tel:+1', true],
    ['javascript:alert(1)', false],
    ['data:text/html,x', false],
    [' https://e.x', false],
    ['https//e.x', false],
    ['', false],
  ])('%j → %s', (href, allowed) => {
    expect(isAllowedLinkTarget(href)).toBe(allowed);
  });
});

describe('editableHtml', () => {
  it.each<[string, string | null, string]>([
    ['nothing', null, ''],
    ['plain lines become paragraphs', 'Line 1\nLine 2', '<p>Line 1</p><p>Line 2</p>'],
    ['empty plain lines stay', 'a\r\n\r\nb', '<p>a</p><p><br></p><p>b</p>'],
    ['plain text is decoded then escaped', 'a &lt;b&gt; & c', '<p>a &lt;b&gt; &amp; c</p>'],
    ['plain text that looks like markup stays text', '1 < 2 > 0', '<p>1 &lt; 2 &gt; 0</p>'],
    ['markup is sanitised', '<div>a</div><script>b</script>', '<p>a</p>b'],
  ])('%s', (_, value, expected) => {
    expect(editableHtml(value)).toBe(expected);
  });
});
