import Box from '@mui/material/Box';
import Paper from '@mui/material/Paper';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';
import { AppIcon, type IconName } from '../core/ui/icons';
import { LaneDnd, SortableItem, SortableLane } from './LaneDnd';
import type { LaneViewProps } from './ListView';

/** Lanes as columns of cards, dragged within and between columns; each column's free end takes a card as its last. */
export function BoardView<Raw>({ lanes, renderItem, canMoveTo, onReorder }: LaneViewProps<Raw>) {
  const { t } = useTranslation();
  return (
    <LaneDnd lanes={lanes} canMoveTo={canMoveTo} onReorder={onReorder}>
      <Stack direction="row" spacing={1.5} sx={{ overflowX: 'auto', alignItems: 'flex-start', pb: 1 }}>
        {lanes.map((lane) => (
          <Paper
            key={lane.key}
            component="section"
            variant="outlined"
            aria-label={lane.label || t('views.groups.none')}
            sx={{ width: 280, flexShrink: 0, p: 1, bgcolor: 'background.default', borderTop: 3, borderTopColor: `${lane.color}.main` }}
          >
            <Stack direction="row" spacing={1} sx={{ alignItems: 'center', px: 0.5, pb: 1 }}>
              {lane.icon && <AppIcon name={lane.icon as IconName} fontSize="small" color={lane.color} />}
              <Typography variant="subtitle2" component="h3" sx={{ flex: 1 }}>
                {lane.label}
              </Typography>
              <Typography variant="caption" color="text.secondary">
                {lane.items.length}
              </Typography>
            </Stack>
            <SortableLane lane={lane} minHeight={48}>
              <Stack component="ul" spacing={1} sx={{ listStyle: 'none', m: 0, p: 0 }}>
                {lane.items.map((item) => (
                  <Box component="li" key={`${lane.key}:${item.id}`} aria-label={item.title}>
                    <Paper variant="outlined" sx={{ p: 0.5 }}>
                      <SortableItem laneKey={lane.key} item={item}>
                        {renderItem(item, lane.key)}
                      </SortableItem>
                    </Paper>
                  </Box>
                ))}
              </Stack>
            </SortableLane>
          </Paper>
        ))}
      </Stack>
    </LaneDnd>
  );
}
