import InputBase from '@mui/material/InputBase';
import type { SxProps, Theme } from '@mui/material/styles';
import { useRef, useState } from 'react';

/**
 * A title edited where it stands. Enter or leaving the field saves, Escape cancels; whichever
 * comes first settles the edit, so Enter followed by the blur it causes saves once, and Escape
 * followed by a blur saves nothing. A blank or unchanged title sends nothing.
 */
export function useInPlaceTitle(value: string, onSave: (title: string) => void) {
  const [draft, setDraft] = useState<string | null>(null);
  const settled = useRef(false);
  const open = () => {
    settled.current = false;
    setDraft(value);
  };
  const finish = (save: boolean) => {
    if (settled.current || draft === null) return;
    settled.current = true;
    const title = draft.trim();
    if (save && title !== '' && title !== value) onSave(title);
    setDraft(null);
  };
  return { draft, setDraft, open, finish };
}

/** The field of an open in-place edit. */
export function InPlaceTitleField({ edit, label, sx }: { edit: ReturnType<typeof useInPlaceTitle>; label: string; sx?: SxProps<Theme> }) {
  return (
    <InputBase
      autoFocus
      fullWidth
      value={edit.draft ?? ''}
      inputProps={{ 'aria-label': label }}
      onChange={(event) => edit.setDraft(event.target.value)}
      onBlur={() => edit.finish(true)}
      onKeyDown={(event) => {
        if (event.key === 'Enter') edit.finish(true);
        if (event.key === 'Escape') {
          event.stopPropagation();
          edit.finish(false);
        }
      }}
      sx={sx}
    />
  );
}
