import ToggleButton from '@mui/material/ToggleButton';
import ToggleButtonGroup from '@mui/material/ToggleButtonGroup';
import Tooltip from '@mui/material/Tooltip';
import useMediaQuery from '@mui/material/useMediaQuery';
import { useTheme } from '@mui/material/styles';
import { useTranslation } from 'react-i18next';
import { AppIcon } from '../core/ui';
import { SCOPES, type DashboardScope } from './dashboardStats';

/** The scopes offered, as icons (with their labels from medium widths up); hidden with fewer than two. */
export function ScopeToggle({ offered, value, onChange }: { offered: readonly DashboardScope[]; value: DashboardScope; onChange(scope: DashboardScope): void }) {
  const { t } = useTranslation();
  const theme = useTheme();
  const wide = useMediaQuery(theme.breakpoints.up('md'));
  if (offered.length < 2) return null;
  return (
    <ToggleButtonGroup
      exclusive
      size="small"
      value={value}
      aria-label={t('dashboard.scope.label')}
      onChange={(_event, scope: DashboardScope | null) => scope && onChange(scope)}
    >
      {SCOPES.filter(({ scope }) => offered.includes(scope)).map(({ scope, icon }) => {
        const label = t(`dashboard.scope.${scope}`);
        const button = (
          <ToggleButton key={scope} value={scope} aria-label={label} sx={{ gap: 0.75, textTransform: 'none' }}>
            <AppIcon name={icon} fontSize="small" />
            {wide && label}
          </ToggleButton>
        );
        return wide ? button : (
          <Tooltip key={scope} title={label}>
            {button}
          </Tooltip>
        );
      })}
    </ToggleButtonGroup>
  );
}
