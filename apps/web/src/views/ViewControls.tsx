import MenuItem from '@mui/material/MenuItem';
import TextField from '@mui/material/TextField';
import ToggleButton from '@mui/material/ToggleButton';
import ToggleButtonGroup from '@mui/material/ToggleButtonGroup';
import Tooltip from '@mui/material/Tooltip';
import { useTranslation } from 'react-i18next';
import { AppIcon, type IconName } from '../core/ui/icons';
import { GROUP_BY } from './grouping';
import type { ViewType } from './savedViews';

export interface ViewControlsProps {
  /** The types a screen has a renderer for, in order. */
  types: readonly ViewType[];
  type: ViewType;
  groupBy: string;
  onType(type: ViewType): void;
  onGroupBy(groupBy: string): void;
}

/** The view-type toggles and the group-by choice; they change only the view being shown. */
export function ViewControls({ types, type, groupBy, onType, onGroupBy }: ViewControlsProps) {
  const { t } = useTranslation();
  return (
    <>
      <ToggleButtonGroup
        exclusive
        size="small"
        aria-label={t('views.title')}
        value={type}
        onChange={(_event, next: ViewType | null) => next && onType(next)}
      >
        {types.map((candidate) => (
          <ToggleButton key={candidate} value={candidate} aria-label={t(`views.types.${candidate}`)}>
            <Tooltip title={t(`views.types.${candidate}`)}>
              <AppIcon name={`view.${candidate}` as IconName} fontSize="small" />
            </Tooltip>
          </ToggleButton>
        ))}
      </ToggleButtonGroup>
      <TextField select label={t('views.groupBy')} value={groupBy} onChange={(event) => onGroupBy(event.target.value)} sx={{ width: 160 }}>
        {GROUP_BY.map((key) => (
          <MenuItem key={key} value={key}>
            {t(`views.groups.${key}`)}
          </MenuItem>
        ))}
      </TextField>
    </>
  );
}
