import MenuItem from '@mui/material/MenuItem';
import TextField from '@mui/material/TextField';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useSpaceMutations } from '../orgMutations';
import { RecordDialog } from '../RecordDialog';
import { viewTypeLabelKey, type Space, type SpaceViewType } from './spaces';

/** Creates or edits a space; also opened from the work screens' "New space". */
export function SpaceDialog({ open, space, onClose, onSaved }: { open: boolean; space: Space | null; onClose(): void; onSaved?(): void }) {
  const { t } = useTranslation();
  const { save } = useSpaceMutations();
  const [viewType, setViewType] = useState<SpaceViewType>('list');
  useEffect(() => {
    if (open) setViewType(space?.defaultViewType ?? 'list');
  }, [open, space]);
  return (
    <RecordDialog
      open={open}
      record={space}
      prefix="groups"
      saveErrorKey="groups.saveError"
      onClose={onClose}
      onSave={async (fields) => {
        await save.mutateAsync({ id: space?.publicId ?? null, body: { ...fields, defaultViewType: viewType } });
        onSaved?.();
      }}
      extra={
        <TextField select label={t('groups.defaultView')} value={viewType} onChange={(event) => setViewType(event.target.value as SpaceViewType)}>
          {(['list', 'board'] as const).map((value) => (
            <MenuItem key={value} value={value}>
              {t(viewTypeLabelKey(value))}
            </MenuItem>
          ))}
        </TextField>
      }
    />
  );
}
