import InputBase from '@mui/material/InputBase';
import Typography from '@mui/material/Typography';
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';

/** An item's title; managers edit it in place. Enter then blur saves once. */
export function ItemTitle({ value, done, editable, onSave }: { value: string; done: boolean; editable: boolean; onSave(title: string): void }) {
  const { t } = useTranslation();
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
  if (draft !== null) {
    return (
      <InputBase
        autoFocus
        fullWidth
        value={draft}
        inputProps={{ 'aria-label': t('tasks.name') }}
        onChange={(event) => setDraft(event.target.value)}
        onBlur={() => finish(true)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') finish(true);
          if (event.key === 'Escape') {
            event.stopPropagation();
            finish(false);
          }
        }}
        sx={{ typography: 'body2' }}
      />
    );
  }
  return (
    <Typography
      variant="body2"
      role={editable ? 'button' : undefined}
      tabIndex={editable ? 0 : undefined}
      aria-label={editable ? `${t('tasks.editTitle')}: ${value}` : undefined}
      onClick={editable ? open : undefined}
      onKeyDown={(event) => {
        if (!editable || (event.key !== 'Enter' && event.key !== ' ')) return;
        event.preventDefault();
        open();
      }}
      sx={{ wordBreak: 'break-word', cursor: editable ? 'text' : undefined, textDecoration: done ? 'line-through' : undefined, color: done ? 'text.secondary' : undefined }}
    >
      {value}
    </Typography>
  );
}
