import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import InputAdornment from '@mui/material/InputAdornment';
import TextField from '@mui/material/TextField';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { AppIcon } from '../core/ui/icons';

/**
 * "Add subtask", opening a field that stays open for the next one. The text is cleared after a
 * success only when it is still what was sent, so typing ahead is never lost.
 */
export function AddItemField({ onAdd }: { onAdd(title: string): Promise<boolean> }) {
  const { t } = useTranslation();
  const [text, setText] = useState<string | null>(null);
  const [adding, setAdding] = useState(false);
  if (text === null) {
    return (
      <Button size="small" startIcon={<AppIcon name="action.add" fontSize="small" />} onClick={() => setText('')} sx={{ alignSelf: 'flex-start' }}>
        {t('tasks.addSubtask')}
      </Button>
    );
  }
  const add = async () => {
    const title = text.trim();
    if (!title || adding) return;
    setAdding(true);
    const added = await onAdd(title);
    setAdding(false);
    if (added) setText((current) => (current !== null && current.trim() === title ? '' : current));
  };
  return (
    <TextField
      autoFocus
      size="small"
      value={text}
      placeholder={t('tasks.subtaskTitlePlaceholder')}
      slotProps={{
        htmlInput: { 'aria-label': t('tasks.subtaskTitlePlaceholder') },
        input: { endAdornment: adding ? <InputAdornment position="end"><CircularProgress size={16} /></InputAdornment> : undefined },
      }}
      onChange={(event) => setText(event.target.value)}
      onKeyDown={(event) => {
        if (event.key === 'Enter') {
          event.preventDefault();
          void add();
        } else if (event.key === 'Escape') {
          event.stopPropagation();
          setText(null);
        }
      }}
      onBlur={() => {
        if (!adding && text.trim() === '') setText(null);
      }}
    />
  );
}
