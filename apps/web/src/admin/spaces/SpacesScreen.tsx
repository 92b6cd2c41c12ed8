import IconButton from '@mui/material/IconButton';
import Tooltip from '@mui/material/Tooltip';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { AppIcon } from '../../core/ui/icons';
import { useSpaceMutations } from '../../org/orgMutations';
import { SpaceDialog } from '../../org/spaces/SpaceDialog';
import { useSpaces, type Space } from '../../org/spaces/spaces';
import { RecordCards, useOwnCounts } from './RecordCards';

const spaceLink = (screen: 'tasks' | 'reminders', space: Space) =>
  `/${screen}?${new URLSearchParams({ groupId: space.publicId, view: space.defaultViewType }).toString()}`;

/** The organisation's spaces: each opens its tasks, or its reminders from the bell. */
export function SpacesScreen() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const spaces = useSpaces();
  const { remove } = useSpaceMutations();
  const counts = useOwnCounts('groupId');
  const [dialog, setDialog] = useState<{ space: Space | null } | null>(null);
  return (
    <>
      <RecordCards
        prefix="groups"
        records={spaces.data}
        loading={spaces.isPending}
        error={spaces.error}
        onRetry={() => void spaces.refetch()}
        minCardWidth={240}
        counts={counts}
        onNew={() => setDialog({ space: null })}
        onEdit={(space) => setDialog({ space })}
        onOpen={(space) => navigate(spaceLink('tasks', space))}
        remove={(id) => remove.mutateAsync(id)}
        action={(space) => (
          <Tooltip title={t('groups.openReminders')}>
            <IconButton size="small" aria-label={`${t('groups.openReminders')}: ${space.name}`} onClick={() => navigate(spaceLink('reminders', space))}>
              <AppIcon name="notification.bell" fontSize="small" />
            </IconButton>
          </Tooltip>
        )}
      />
      <SpaceDialog open={dialog !== null} space={dialog?.space ?? null} onClose={() => setDialog(null)} />
    </>
  );
}
