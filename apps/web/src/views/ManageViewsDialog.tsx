import Chip from '@mui/material/Chip';
import IconButton from '@mui/material/IconButton';
import List from '@mui/material/List';
import ListItem from '@mui/material/ListItem';
import ListItemButton from '@mui/material/ListItemButton';
import ListItemText from '@mui/material/ListItemText';
import Stack from '@mui/material/Stack';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { DialogShell } from '../core/ui';
import { AppIcon } from '../core/ui/icons';
import { isOwned, type SavedView } from './savedViews';

export interface ManageViewsDialogProps {
  views: readonly SavedView[];
  onSelect(view: SavedView): void;
  onRename(view: SavedView): void;
  onMakeDefault(view: SavedView): void;
  onDelete(view: SavedView): void;
  onClose(): void;
}

/** Every saved view of the screen; a row opens its view, owned rows can be renamed, made default or deleted. */
export function ManageViewsDialog({ views, onSelect, onRename, onMakeDefault, onDelete, onClose }: ManageViewsDialogProps) {
  const { t } = useTranslation();
  return (
    <DialogShell open onClose={onClose} title={t('views.manageTitle')} maxWidth="sm" fullWidth>
      {views.length === 0 ? (
        <Typography color="text.secondary">{t('views.empty')}</Typography>
      ) : (
        <List dense>
          {views.map((view) => (
            <ListItem
              key={view.publicId}
              disablePadding
              secondaryAction={
                isOwned(view) && (
                  <Stack direction="row" spacing={0.5}>
                    <Tooltip title={t('views.rename')}>
                      <IconButton aria-label={`${t('views.rename')}: ${view.name}`} onClick={() => onRename(view)}>
                        <AppIcon name="action.edit" fontSize="small" />
                      </IconButton>
                    </Tooltip>
                    <Tooltip title={t('views.setDefault')}>
                      <span>
                        <IconButton aria-label={`${t('views.setDefault')}: ${view.name}`} disabled={view.isDefault} onClick={() => onMakeDefault(view)}>
                          <AppIcon name="action.pin" fontSize="small" />
                        </IconButton>
                      </span>
                    </Tooltip>
                    <Tooltip title={t('views.delete')}>
                      <IconButton aria-label={`${t('views.delete')}: ${view.name}`} onClick={() => onDelete(view)}>
                        <AppIcon name="action.delete" fontSize="small" color="error" />
                      </IconButton>
                    </Tooltip>
                  </Stack>
                )
              }
            >
              <ListItemButton onClick={() => onSelect(view)} sx={{ pr: isOwned(view) ? 16 : 2 }}>
                <ListItemText
                  primary={
                    <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
                      <Typography sx={{ fontWeight: 700 }}>{view.name}</Typography>
                      {view.isDefault && <Chip size="small" label={t('views.isDefault')} />}
                    </Stack>
                  }
                  secondary={t(`views.types.${view.config.type}`)}
                />
              </ListItemButton>
            </ListItem>
          ))}
        </List>
      )}
    </DialogShell>
  );
}
