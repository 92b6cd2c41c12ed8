import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Chip from '@mui/material/Chip';
import IconButton from '@mui/material/IconButton';
import List from '@mui/material/List';
import ListItem from '@mui/material/ListItem';
import ListItemText from '@mui/material/ListItemText';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import Tooltip from '@mui/material/Tooltip';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { SWATCH_COLORS } from '../core/theme/palette';
import { ColorSwatchPicker, DialogShell } from '../core/ui';
import { AppIcon } from '../core/ui/icons';
import { useTagMutations, useTags, type Tag } from './tags';

interface Form {
  editing: string | null;
  name: string;
  color: string;
}

const EMPTY_FORM: Form = { editing: null, name: '', color: SWATCH_COLORS[0]! };

/** Add, rename, recolour and delete the organisation's tags. Failures keep what was typed. */
export function TagManagerDialog({ open, onClose }: { open: boolean; onClose(): void }) {
  const { t } = useTranslation();
  const { data: tags = [] } = useTags();
  const { create, update, remove } = useTagMutations();
  const [form, setForm] = useState<Form>(EMPTY_FORM);
  const busy = create.isPending || update.isPending;

  const submit = async () => {
    const name = form.name.trim();
    if (!name || busy) return;
    try {
      if (form.editing) await update.mutateAsync({ id: form.editing, name, color: form.color });
      else await create.mutateAsync({ name, color: form.color });
      setForm(EMPTY_FORM);
    } catch {
      // The values stay for another try.
    }
  };
  const edit = (tag: Tag) => setForm({ editing: tag.publicId, name: tag.name, color: tag.color ?? SWATCH_COLORS[0]! });
  const drop = (tag: Tag) => {
    if (form.editing === tag.publicId) setForm(EMPTY_FORM);
    remove.mutate(tag.publicId);
  };

  return (
    <DialogShell open={open} onClose={onClose} title={t(form.editing ? 'tags.edit' : 'tags.manage')} onSubmit={() => void submit()} maxWidth="xs" fullWidth>
      <Stack spacing={2}>
        <TextField label={t('tags.name')} value={form.name} onChange={(event) => setForm({ ...form, name: event.target.value })} autoFocus />
        <ColorSwatchPicker label={t('tags.color')} value={form.color} onChange={(color) => setForm({ ...form, color })} />
        <Stack direction="row" spacing={1} sx={{ justifyContent: 'flex-end' }}>
          {form.editing && <Button onClick={() => setForm(EMPTY_FORM)}>{t('common.cancel')}</Button>}
          <Button type="submit" variant="contained" disabled={!form.name.trim() || busy}>
            {t(form.editing ? 'common.save' : 'common.add')}
          </Button>
        </Stack>
        {tags.length === 0 ? (
          <Box>
            <Chip label={t('tags.empty')} variant="outlined" />
          </Box>
        ) : (
          <List dense aria-label={t('tags.title')}>
            {tags.map((tag) => (
              <ListItem
                key={tag.publicId}
                secondaryAction={
                  <Stack direction="row" spacing={0.5}>
                    <Tooltip title={t('common.edit')}>
                      <IconButton aria-label={`${t('common.edit')}: ${tag.name}`} onClick={() => edit(tag)}>
                        <AppIcon name="action.edit" fontSize="small" />
                      </IconButton>
                    </Tooltip>
                    <Tooltip title={t('common.delete')}>
                      <IconButton aria-label={`${t('common.delete')}: ${tag.name}`} onClick={() => drop(tag)}>
                        <AppIcon name="action.delete" fontSize="small" />
                      </IconButton>
                    </Tooltip>
                  </Stack>
                }
              >
                <Box aria-hidden sx={{ width: 12, height: 12, borderRadius: 0.5, bgcolor: tag.color ?? 'primary.main', mr: 1.5 }} />
                <ListItemText primary={tag.name} />
              </ListItem>
            ))}
          </List>
        )}
      </Stack>
    </DialogShell>
  );
}
