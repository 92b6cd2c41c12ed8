import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { InPlaceTitleField, useInPlaceTitle } from '../core/ui/InPlaceTitleField';

/** An item's title; managers edit it in place. Enter then blur saves once. */
export function ItemTitle({ value, done, editable, onSave }: { value: string; done: boolean; editable: boolean; onSave(title: string): void }) {
  const { t } = useTranslation();
  const edit = useInPlaceTitle(value, onSave);
  const { open } = edit;
  if (edit.draft !== null) return <InPlaceTitleField edit={edit} label={t('tasks.name')} sx={{ typography: 'body2' }} />;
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
