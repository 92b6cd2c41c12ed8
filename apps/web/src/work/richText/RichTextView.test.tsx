import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { RichTextView } from './RichTextView';

describe('RichTextView', () => {
  it.each([null, undefined, ''])('shows nothing for %j', (value) => {
    const { container } = render(<RichTextView value={value} />);
    expect(container).toBeEmptyDOMElement();
  });

  it('shows plain text as text with its lines and decoded entities', () => {
    const { container } = render(<RichTextView value={'Line 1\nLine 2 &lt;b&gt;x&lt;/b&gt; &amp;lt;'} />);
    const block = container.firstElementChild as HTMLElement;
    expect(block.textContent).toBe('Line 1\nLine 2 <b>x</b> &lt;');
    expect(block.querySelector('b')).toBeNull();
    expect(block).toHaveStyle({ whiteSpace: 'pre-wrap' });
  });

  it('shows hostile markup sanitised', () => {
    const { container } = render(
      <RichTextView
        value={
          '<p onclick="alert(1)">a</p><script>alert(2)</script><img src=x onerror="alert(3)">' +
          '<a href="javascript:alert(4)">j</a><a href="HTTPS://e.x">h</a></div><div>after</div>'
        }
      />,
    );
    const block = container.firstElementChild as HTMLElement;
    expect(block.querySelector('script, img, [onclick], [onerror], div')).toBeNull();
    expect(screen.getByText('j')).not.toHaveAttribute('href');
    expect(screen.getByText('h')).toHaveAttribute('href', 'HTTPS://e.x');
    expect(screen.getByText('h')).toHaveAttribute('rel', 'noopener noreferrer nofollow');
    expect(screen.getByText('h')).toHaveAttribute('target', '_blank');
    // The text of the script stays visible as text; the line after the stray closing tag stays a line.
    expect(block.textContent).toBe('aalert(2)jhafter');
    expect(screen.getByText('after').tagName).toBe('P');
  });
});
