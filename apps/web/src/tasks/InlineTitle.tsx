import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { InPlaceTitleField, useInPlaceTitle } from '../core/ui/InPlaceTitleField';

/** A task's title edited where it stands (see `useInPlaceTitle` for when it saves). */
export function InlineTitle({ value, disabled, onSave }: { value: string; disabled: boolean; onSave(title: string): void }) {
  const { t } = useTranslation();
  const edit = useInPlaceTitle(value, onSave);
  if (edit.draft === null) {
    return (
      <Typography
        variant="h6"
        component="h2"
        role={disabled ? undefined : 'button'}
        tabIndex={disabled ? undefined : 0}
        aria-label={disabled ? undefined : `${t('tasks.editTitle')}: ${value}`}
        onClick={() => {
          if (!disabled) edit.open();
        }}
        onKeyDown={(event) => {
          if (!disabled && event.key === 'Enter') edit.open();
        }}
        sx={{ flex: 1, minWidth: 0, cursor: disabled ? undefined : 'text', wordBreak: 'break-word' }}
      >
        {value}
      </Typography>
    );
  }
  return <InPlaceTitleField edit={edit} label={t('tasks.editTitle')} sx={{ flex: 1, typography: 'h6' }} />;
}
