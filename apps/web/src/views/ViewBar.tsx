import Badge from '@mui/material/Badge';
import Divider from '@mui/material/Divider';
import IconButton from '@mui/material/IconButton';
import Menu from '@mui/material/Menu';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import Tab from '@mui/material/Tab';
import Tabs from '@mui/material/Tabs';
import Tooltip from '@mui/material/Tooltip';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { AppIcon } from '../core/ui/icons';
import { ManageViewsDialog } from './ManageViewsDialog';
import { SaveViewDialog } from './SaveViewDialog';
import { isOwned, type SavedView } from './savedViews';
import type { ViewState } from './useViewState';

const CURRENT = '';

/** Tabs of the saved views ("Current view" first), the save button and the views menu. */
export function ViewBar({ state }: { state: ViewState }) {
  const { t } = useTranslation();
  const [menu, setMenu] = useState<HTMLElement | null>(null);
  const [dialog, setDialog] = useState<{ kind: 'save' } | { kind: 'rename'; view: SavedView } | { kind: 'manage' } | null>(null);
  const selected = state.views.find((view) => view.publicId === state.selectedId) ?? null;
  const closeMenu = () => setMenu(null);

  return (
    <Stack direction="row" spacing={1} sx={{ alignItems: 'center', minWidth: 0, flex: 1 }}>
      <Tabs
        value={selected?.publicId ?? CURRENT}
        onChange={(_event, id: string) => state.select(id === CURRENT ? null : id)}
        variant="scrollable"
        scrollButtons="auto"
        aria-label={t('views.title')}
        sx={{ minWidth: 0, flex: 1, minHeight: 36, '& .MuiTab-root': { minHeight: 36, py: 0 } }}
      >
        <Tab value={CURRENT} label={t('views.current')} />
        {state.views.map((view) => (
          <Tab key={view.publicId} value={view.publicId} label={view.name} />
        ))}
      </Tabs>
      <Tooltip title={t(state.dirty ? 'views.unsaved' : 'views.saveCurrent')}>
        <IconButton aria-label={t(state.dirty ? 'views.unsaved' : 'views.saveCurrent')} onClick={() => setDialog({ kind: 'save' })}>
          <Badge color="warning" variant="dot" invisible={!state.dirty}>
            <AppIcon name="action.save" fontSize="small" />
          </Badge>
        </IconButton>
      </Tooltip>
      <IconButton aria-label={t('views.manage')} aria-haspopup="menu" onClick={(event) => setMenu(event.currentTarget)}>
        <AppIcon name="action.more" fontSize="small" />
      </IconButton>
      <Menu anchorEl={menu} open={menu !== null} onClose={closeMenu}>
        {selected && isOwned(selected) && [
          <MenuItem key="rename" onClick={() => (closeMenu(), setDialog({ kind: 'rename', view: selected }))}>
            {t('views.rename')}
          </MenuItem>,
          <MenuItem key="default" disabled={selected.isDefault} onClick={() => (closeMenu(), state.makeDefault(selected.publicId))}>
            {t('views.setDefault')}
          </MenuItem>,
          <MenuItem key="delete" sx={{ color: 'error.main' }} onClick={() => (closeMenu(), state.remove(selected.publicId))}>
            {t('views.delete')}
          </MenuItem>,
          <Divider key="divider" />,
        ]}
        <MenuItem onClick={() => (closeMenu(), setDialog({ kind: 'manage' }))}>{t('views.manage')}</MenuItem>
      </Menu>
      {dialog?.kind === 'save' && <SaveViewDialog mode="save" onSubmit={state.saveAs} onClose={() => setDialog(null)} />}
      {dialog?.kind === 'rename' && (
        <SaveViewDialog
          mode="rename"
          initialName={dialog.view.name}
          initialDefault={dialog.view.isDefault}
          onSubmit={({ name }) => state.rename(dialog.view.publicId, name)}
          onClose={() => setDialog(null)}
        />
      )}
      {dialog?.kind === 'manage' && (
        <ManageViewsDialog
          views={state.views}
          onSelect={(view) => (state.select(view.publicId), setDialog(null))}
          onRename={(view) => setDialog({ kind: 'rename', view })}
          onMakeDefault={(view) => state.makeDefault(view.publicId)}
          onDelete={(view) => state.remove(view.publicId)}
          onClose={() => setDialog(null)}
        />
      )}
    </Stack>
  );
}
