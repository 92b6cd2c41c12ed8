import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import { changeLanguage } from '../../core/i18n';
import { EDITOR_EMOJI } from './emoji';
import { RichTextEditor } from './RichTextEditor';

const PLACEHOLDER = 'Write a description';

// jsdom has no editing commands; record them instead.
let execCommand: Mock<(command: string, showUi?: boolean, value?: string) => boolean>;

beforeEach(async () => {
  await changeLanguage('en');
  execCommand = vi.fn(() => true);
  Object.defineProperty(document, 'execCommand', { value: execCommand, configurable: true, writable: true });
});
afterEach(() => {
  Reflect.deleteProperty(document, 'execCommand');
  vi.restoreAllMocks();
});

/** A parent that keeps the reported value, as a form does. */
function Form({ initial, onChange, toStored = (html) => html }: {
  initial: string | null;
  onChange?: (html: string) => void;
  toStored?: (html: string) => string | null;
}) {
  const [value, setValue] = useState(initial);
  return (
    <RichTextEditor
      value={value}
      placeholder={PLACEHOLDER}
      onChange={(html) => {
        onChange?.(html);
        setValue(toStored(html));
      }}
    />
  );
}

const area = () => screen.getByRole('textbox', { name: PLACEHOLDER });

function placeCaret(node: Node, offset: number) {
  const range = document.createRange();
  range.setStart(node, offset);
  range.collapse(true);
  document.getSelection()!.removeAllRanges();
  document.getSelection()!.addRange(range);
}

describe('RichTextEditor loading', () => {
  it.each<[string, string, string]>([
    ['typed divs become paragraphs', '<div>one</div><div><br></div><div>two</div>', '<p>one</p><p><br></p><p>two</p>'],
    ['disallowed elements show their text', '<p>a<span style="color:red">b</span><img src=x onerror="alert(1)"></p>', '<p>ab</p>'],
    ['unsafe links lose their address', '<a href="javascript:alert(1)">x</a>', '<a>x</a>'],
    ['plain text keeps its lines', 'Line 1\nLine 2 &amp; more', '<p>Line 1</p><p>Line 2 &amp; more</p>'],
  ])('%s', (_, value, html) => {
    render(<RichTextEditor value={value} onChange={() => {}} placeholder={PLACEHOLDER} />);
    expect(area().innerHTML).toBe(html);
  });

  it('replaces the content when the value from outside changes', () => {
    const { rerender } = render(<RichTextEditor value="<p>first</p>" onChange={() => {}} placeholder={PLACEHOLDER} />);
    rerender(<RichTextEditor value="second" onChange={() => {}} placeholder={PLACEHOLDER} />);
    expect(area().innerHTML).toBe('<p>second</p>');
    rerender(<RichTextEditor value={null} onChange={() => {}} placeholder={PLACEHOLDER} />);
    // Emptied to one empty paragraph, where the next line typed goes.
    expect(area().innerHTML).toBe('<p><br></p>');
  });

  it('sets paragraphs as the line element and takes the focus when asked', () => {
    render(<RichTextEditor value="" onChange={() => {}} placeholder={PLACEHOLDER} autoFocus />);
    expect(execCommand).toHaveBeenCalledWith('defaultParagraphSeparator', false, 'p');
    expect(area()).toHaveFocus();
  });

  it('names the area by its placeholder and shows the placeholder only while empty', () => {
    const { rerender } = render(<RichTextEditor value="" onChange={() => {}} placeholder={PLACEHOLDER} />);
    expect(area()).toHaveAttribute('contenteditable', 'true');
    expect(area()).toHaveAttribute('aria-multiline', 'true');
    expect(screen.getByText(PLACEHOLDER)).toHaveAttribute('aria-hidden', 'true');
    rerender(<RichTextEditor value="<p>x</p>" onChange={() => {}} placeholder={PLACEHOLDER} />);
    expect(screen.queryByText(PLACEHOLDER)).toBeNull();
  });

  it('locks text and buttons when disabled', () => {
    render(<RichTextEditor value="<p>x</p>" onChange={() => {}} placeholder={PLACEHOLDER} disabled />);
    expect(area()).toHaveAttribute('contenteditable', 'false');
    for (const button of within(screen.getByRole('toolbar')).getAllByRole('button')) expect(button).toBeDisabled();
  });
});

describe('RichTextEditor typing', () => {
  it('reports input without resetting the content it reported', () => {
    const onChange = vi.fn();
    render(<Form initial="<div>a</div>" onChange={onChange} />);
    area().innerHTML = '<p>ab&nbsp;</p>';
    const typed = area().firstChild!.firstChild!;
    placeCaret(typed, 2);
    fireEvent.input(area());
    expect(onChange).toHaveBeenLastCalledWith('<p>ab&nbsp;</p>');
    expect(area().firstChild!.firstChild).toBe(typed);
    expect(document.getSelection()!.getRangeAt(0).startContainer).toBe(typed);
  });

  it('ignores a late echo of its own report while the text has moved on', () => {
    const onChange = vi.fn();
    const { rerender } = render(<RichTextEditor value="<p>a</p>" onChange={onChange} placeholder={PLACEHOLDER} />);
    area().innerHTML = '<p>ab</p>';
    fireEvent.input(area());
    // The next keystroke lands before the parent hands the first report back.
    area().innerHTML = '<p>abc</p>';
    const typed = area().firstChild;
    rerender(<RichTextEditor value="<p>ab</p>" onChange={onChange} placeholder={PLACEHOLDER} />);
    expect(area().firstChild).toBe(typed);
    expect(area().innerHTML).toBe('<p>abc</p>');
  });

  it('keeps the empty paragraph when the parent stores a blank text as null', () => {
    render(<Form initial="<p>a</p>" toStored={(html) => (html === '<p><br></p>' ? null : html)} />);
    area().innerHTML = '<p><br></p>';
    const line = area().firstChild;
    fireEvent.input(area());
    expect(area().firstChild).toBe(line);
  });

  it('reports on blur only what it has not reported yet', () => {
    const onChange = vi.fn();
    render(<Form initial="<div>stored</div>" onChange={onChange} />);
    fireEvent.blur(area());
    expect(onChange).not.toHaveBeenCalled();
    area().innerHTML = '<p>changed</p>';
    fireEvent.blur(area());
    expect(onChange).toHaveBeenCalledExactlyOnceWith('<p>changed</p>');
    fireEvent.input(area());
    expect(onChange).toHaveBeenCalledOnce();
  });
});

describe('RichTextEditor toolbar', () => {
  const labels = ['Bold', 'Italic', 'Underline', 'Strikethrough', 'Bulleted list', 'Numbered list', 'Link', 'Emoji', 'Clear formatting'];

  it('lists its buttons in order, keeps the focus on press and runs the commands', () => {
    const onChange = vi.fn();
    render(<Form initial="<p>word</p>" onChange={onChange} />);
    const buttons = within(screen.getByRole('toolbar')).getAllByRole('button');
    expect(buttons.map((button) => button.getAttribute('aria-label'))).toEqual(labels);
    // Commands change the area as the web view would; the editor reports the result.
    execCommand.mockImplementation(() => {
      area().innerHTML = `<p><b>word</b>${execCommand.mock.calls.length}</p>`;
      return true;
    });
    const commands = ['bold', 'italic', 'underline', 'strikeThrough', 'insertUnorderedList', 'insertOrderedList', 'removeFormat'];
    const pressed = [0, 1, 2, 3, 4, 5, 8].map((index) => buttons[index]!);
    pressed.forEach((button, index) => {
      expect(fireEvent.mouseDown(button)).toBe(false);
      fireEvent.click(button);
      expect(execCommand).toHaveBeenLastCalledWith(commands[index], false, undefined);
      expect(area()).toHaveFocus();
    });
    expect(onChange).toHaveBeenCalledTimes(commands.length);
  });

  it('moves between buttons with the arrow keys, one of them in the tab order', () => {
    render(<Form initial="" />);
    const buttons = within(screen.getByRole('toolbar')).getAllByRole('button');
    expect(buttons.filter((button) => button.tabIndex === 0)).toEqual([buttons[0]]);
    act(() => buttons[0]!.focus());
    fireEvent.keyDown(buttons[0]!, { key: 'ArrowLeft' });
    expect(buttons[8]).toHaveFocus();
    expect(buttons[8]).toHaveAttribute('tabindex', '0');
  });

  it.each<[string, string | null, string | null]>([
    ['https address', ' https://e.x/a ', 'https://e.x/a'],
    ['mail address', 'MAILTO:a@e.x', 'MAILTO:a@e.x'],
    ['javascript: address', 'javascript:alert(1)', null],
    ['javascript: in mixed case with blanks', '  JaVaScRiPt:alert(1)', null],
    ['data: address', 'data:text/html,<script>alert(1)</script>', null],
    ['address without a scheme', 'e.x', null],
    ['unchanged prefill', 'https://', null],
    ['cancelled prompt', null, null],
  ])('link with %s', (_, answer, link) => {
    const prompt = vi.spyOn(window, 'prompt').mockReturnValue(answer);
    render(<Form initial="<p>word</p>" />);
    placeCaret(area().firstChild!.firstChild!, 2);
    fireEvent.click(screen.getByRole('button', { name: 'Link' }));
    expect(prompt).toHaveBeenCalledWith('Link URL', 'https://');
    const created = execCommand.mock.calls.filter(([command]) => command === 'createLink');
    expect(created).toEqual(link === null ? [] : [['createLink', false, link]]);
    expect(area()).toHaveFocus();
  });
});

describe('RichTextEditor emoji', () => {
  it('offers the emoji grid and moves through it by keyboard', async () => {
    render(<Form initial="" />);
    fireEvent.click(screen.getByRole('button', { name: 'Emoji' }));
    const grid = await screen.findByRole('group', { name: 'Emoji' });
    const cells = within(grid).getAllByRole('button');
    expect(cells.map((cell) => cell.textContent)).toEqual(EDITOR_EMOJI);
    expect(EDITOR_EMOJI).toHaveLength(60);
    expect(EDITOR_EMOJI.filter((emoji) => emoji.endsWith('\uFE0F'))).toEqual(['✌️', '❤️', '⚠️', '⚙️', '✉️', '☀️']);
    expect(cells[0]).toHaveFocus();
    fireEvent.keyDown(cells[0]!, { key: 'ArrowDown' });
    expect(cells[10]).toHaveFocus();
    fireEvent.keyDown(cells[10]!, { key: 'ArrowRight' });
    expect(cells[11]).toHaveFocus();
    fireEvent.keyDown(cells[11]!, { key: 'End' });
    expect(cells[59]).toHaveFocus();
  });

  it('inserts the chosen emoji at the caret saved before the pop-over took the focus, then closes', async () => {
    const onChange = vi.fn();
    render(<Form initial="<p>hello</p>" onChange={onChange} />);
    const text = area().firstChild!.firstChild!;
    act(() => area().focus());
    placeCaret(text, 3);
    fireEvent.click(screen.getByRole('button', { name: 'Emoji' }));
    const grid = await screen.findByRole('group', { name: 'Emoji' });
    // The focus in the pop-over may take the selection out of the text.
    document.getSelection()!.removeAllRanges();

    let caretAtInsert: [Node, number] | null = null;
    execCommand.mockImplementation((command, _, value) => {
      if (command !== 'insertText') return true;
      const range = document.getSelection()!.getRangeAt(0);
      caretAtInsert = [range.startContainer, range.startOffset];
      (range.startContainer as Text).insertData(range.startOffset, value!);
      return true;
    });
    fireEvent.click(within(grid).getByText('👍'));

    expect(caretAtInsert).toEqual([text, 3]);
    expect(onChange).toHaveBeenLastCalledWith('<p>hel👍lo</p>');
    expect(area()).toHaveFocus();
    await vi.waitFor(() => expect(screen.queryByRole('group', { name: 'Emoji' })).toBeNull());
  });
});
