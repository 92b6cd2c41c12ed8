import Box from '@mui/material/Box';
import { useLayoutEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { editCommand, focusWithCaret, selectionIn } from './editing';
import { EmojiPicker } from './EmojiPicker';
import { isBlankRichText } from './plainText';
import { richTextStyles } from './richTextStyles';
import { RichTextToolbar, type ToolbarAction } from './RichTextToolbar';
import { editableHtml, isAllowedLinkTarget } from './sanitize';

export interface RichTextEditorProps {
  value: string | null | undefined;
  onChange: (html: string) => void;
  placeholder?: string;
  minRows?: number;
  disabled?: boolean;
  autoFocus?: boolean;
}

const ROW_HEIGHT = 24;
const MAX_HEIGHT = 320;

const COMMANDS: Partial<Record<ToolbarAction, string>> = {
  bold: 'bold',
  italic: 'italic',
  underline: 'underline',
  strike: 'strikeThrough',
  bulletList: 'insertUnorderedList',
  numberList: 'insertOrderedList',
  clear: 'removeFormat',
};

// The prompt comes prefilled with a bare scheme; confirming it unchanged is not an address.
const BARE_SCHEME = /^[a-z]+:\/*$/i;

function linkAddress(answer: string | null): string | null {
  const address = answer?.trim() ?? '';
  return isAllowedLinkTarget(address) && !BARE_SCHEME.test(address) ? address : null;
}

// A list or quote without text still shows its bullet or rule, so the placeholder would overlap it.
function showsNothing(area: HTMLElement): boolean {
  return area.textContent === '' && area.querySelector('li, blockquote, pre') === null;
}

/**
 * A formatting toolbar over an editable area that reports its HTML. The value and the
 * area are kept apart from React: the area's content is replaced only when the value from
 * outside is not the one last exchanged with the parent, so the caret survives typing.
 */
const EMPTY_PARAGRAPH = '<p><br></p>';

export function RichTextEditor({ value, onChange, placeholder, minRows = 3, disabled = false, autoFocus = false }: RichTextEditorProps) {
  const { t } = useTranslation();
  const areaRef = useRef<HTMLDivElement>(null);
  // The value last loaded or reported, and the area's HTML at that moment.
  const exchanged = useRef<{ value: string | null; html: string }>({ value: null, html: '' });
  // Where the caret was when the focus last left the area.
  const savedCaret = useRef<Range | null>(null);
  const [empty, setEmpty] = useState(true);
  const [emojiButton, setEmojiButton] = useState<HTMLElement | null>(null);

  useLayoutEffect(() => {
    const area = areaRef.current!;
    const incoming = value ?? '';
    if (incoming === exchanged.current.value) return;
    const shown = area.innerHTML;
    // A parent that stores a blank text as null must not wipe the empty paragraph being typed in.
    if (shown === '' || (incoming !== shown && !(isBlankRichText(incoming) && isBlankRichText(shown)))) {
      // An empty area starts with an empty paragraph, so the first line typed is a paragraph too.
      area.innerHTML = editableHtml(incoming) || EMPTY_PARAGRAPH;
    }
    exchanged.current = { value: incoming, html: area.innerHTML };
    setEmpty(showsNothing(area));
  }, [value]);

  useLayoutEffect(() => {
    // New lines become paragraphs rather than the web view's default `div`s.
    editCommand('defaultParagraphSeparator', 'p');
    // After the first load; the focus flag counts only when the editor opens.
    if (autoFocus) areaRef.current?.focus();
  }, []);

  const report = () => {
    const area = areaRef.current!;
    const html = area.innerHTML;
    setEmpty(showsNothing(area));
    if (html === exchanged.current.html) return;
    exchanged.current = { value: html, html };
    onChange(html);
  };

  const caret = () => selectionIn(areaRef.current!) ?? savedCaret.current;

  const run = (command: string, argument?: string) => {
    editCommand(command, argument);
    report();
  };

  const onAction = (action: ToolbarAction, button: HTMLElement) => {
    const area = areaRef.current!;
    const command = COMMANDS[action];
    if (command) {
      focusWithCaret(area, caret());
      run(command);
    } else if (action === 'link') {
      const range = caret();
      const address = linkAddress(window.prompt(t('richText.linkPrompt'), 'https://'));
      focusWithCaret(area, range);
      if (address) run('createLink', address);
    } else {
      savedCaret.current = caret();
      setEmojiButton(button);
    }
  };

  // The pop-over must be gone before the focus returns, or its focus trap takes it back.
  const closeEmoji = () => {
    flushSync(() => setEmojiButton(null));
    focusWithCaret(areaRef.current!, savedCaret.current);
  };

  const pickEmoji = (emoji: string) => {
    closeEmoji();
    run('insertText', emoji);
  };

  return (
    <Box
      sx={{
        border: 1,
        borderColor: 'divider',
        borderRadius: 1,
        bgcolor: disabled ? 'action.disabledBackground' : 'background.paper',
        color: disabled ? 'text.disabled' : 'text.primary',
        '&:focus-within': disabled ? undefined : { borderColor: 'primary.main' },
      }}
    >
      <RichTextToolbar disabled={disabled} onAction={onAction} />
      <Box sx={{ position: 'relative' }}>
        {empty && placeholder && (
          <Box
            aria-hidden
            sx={{ position: 'absolute', inset: 0, px: 1.5, py: 1, color: 'text.disabled', pointerEvents: 'none', typography: 'body2' }}
          >
            {placeholder}
          </Box>
        )}
        <Box
          ref={areaRef}
          contentEditable={!disabled}
          role="textbox"
          aria-multiline
          aria-label={placeholder}
          aria-placeholder={placeholder}
          aria-disabled={disabled || undefined}
          tabIndex={disabled ? -1 : 0}
          onInput={report}
          onBlur={() => {
            savedCaret.current = selectionIn(areaRef.current!) ?? savedCaret.current;
            report();
          }}
          sx={{
            ...richTextStyles,
            typography: 'body2',
            minHeight: minRows * ROW_HEIGHT,
            maxHeight: MAX_HEIGHT,
            overflowY: 'auto',
            px: 1.5,
            py: 1,
            outline: 'none',
            cursor: disabled ? 'default' : 'text',
          }}
        />
      </Box>
      <EmojiPicker anchorEl={emojiButton} onPick={pickEmoji} onClose={closeEmoji} />
    </Box>
  );
}
