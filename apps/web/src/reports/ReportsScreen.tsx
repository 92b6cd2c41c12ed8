import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import IconButton from '@mui/material/IconButton';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import ToggleButton from '@mui/material/ToggleButton';
import ToggleButtonGroup from '@mui/material/ToggleButtonGroup';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { useQuery } from '@tanstack/react-query';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { AppIcon, PdfPreviewDialog } from '../core/ui';
import { offeredScopes, type DashboardScope } from '../dashboard/dashboardStats';
import { useProfile } from '../org/profileStore';
import { ANALYTICS_STALE_MS, fetchAnalytics, reportKeys } from './analytics';
import { REPORT_TYPES, reportFileName, reportScope, type ReportType } from './reportTypes';
import { ReportSchedulesSection } from './schedules/ReportSchedulesSection';
import { useReportGenerator } from './useReportGenerator';

/** Produces PDF reports on demand and previews them; the report schedules sit below. */
export function ReportsScreen() {
  const { t } = useTranslation();
  const profile = useProfile((state) => state.profile);
  const offered = useMemo(() => offeredScopes(profile), [profile]);
  const [type, setType] = useState<ReportType>('overview');
  const [chosenScope, setChosenScope] = useState<DashboardScope | null>(null);
  // A scope the profile lost the right to falls back to the widest one it keeps.
  const scope = reportScope(chosenScope, offered);
  const analytics = useQuery({
    queryKey: reportKeys.analytics(scope),
    queryFn: ({ signal }) => fetchAnalytics(scope, signal),
    staleTime: ANALYTICS_STALE_MS,
    enabled: type === 'overview',
  });
  const { preview, generate, close } = useReportGenerator();
  const fileName = reportFileName(type, scope);
  const disabled = preview.busy || (type === 'overview' && analytics.isFetching);

  return (
    <Stack spacing={2} sx={{ p: { xs: 1.5, sm: 2 } }}>
      <Stack direction="row" spacing={1} sx={{ alignItems: 'center', flexWrap: 'wrap', rowGap: 1 }}>
        <Box sx={{ flex: 1, minWidth: 180 }}>
          <Typography variant="h5" component="h1">
            {t('reports.title')}
          </Typography>
          <Typography variant="body2" color="text.secondary">
            {t('reports.subtitle')}
          </Typography>
        </Box>
        <Button variant="contained" startIcon={<AppIcon name="nav.reports" />} disabled={disabled} onClick={() => void generate(type, scope)}>
          {t('reports.generate')}
        </Button>
      </Stack>

      <ToggleButtonGroup exclusive value={type} onChange={(_event, next: ReportType | null) => next && setType(next)} aria-label={t('nav.reports')}>
        {REPORT_TYPES.map((entry) => (
          <ToggleButton key={entry.type} value={entry.type} sx={{ gap: 0.75, textTransform: 'none' }}>
            <AppIcon name={entry.icon} fontSize="small" />
            {t(`reports.types.${entry.type}`)}
          </ToggleButton>
        ))}
      </ToggleButtonGroup>
      <Typography variant="body2" color="text.secondary">
        {t(`reports.descriptions.${type}`)}
      </Typography>
      {type === 'overview' && (
        <TextField
          select
          size="small"
          label={t('reports.scope')}
          value={scope}
          onChange={(event) => setChosenScope(event.target.value as DashboardScope)}
          sx={{ maxWidth: 280 }}
        >
          {offered.map((option) => (
            <MenuItem key={option} value={option}>
              {t(`dashboard.scope.${option}`)}
            </MenuItem>
          ))}
        </TextField>
      )}

      {/* Report schedules: their section comes here, below the generator. */}
      <ReportSchedulesSection />

      <PdfPreviewDialog
        open={preview.open}
        onClose={close}
        title={preview.url ? fileName : t('reports.preview')}
        icon={<AppIcon name="nav.reports" fontSize="small" />}
        url={preview.url}
        revokeUrl
        loading={preview.busy}
        loadingText={t('reports.generating')}
        error={preview.error}
        actions={
          preview.url && (
            <Tooltip title={t('reports.download')}>
              <IconButton component="a" href={preview.url} download={fileName} aria-label={t('reports.download')}>
                <AppIcon name="action.download" fontSize="small" />
              </IconButton>
            </Tooltip>
          )
        }
      />
    </Stack>
  );
}
