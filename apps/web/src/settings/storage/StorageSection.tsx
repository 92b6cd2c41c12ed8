import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import Divider from '@mui/material/Divider';
import LinearProgress from '@mui/material/LinearProgress';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { alpha } from '@mui/material/styles';
import { useQuery } from '@tanstack/react-query';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { formatBytes, formatMegabytes } from '../../attachments/fileRules';
import type { SettingsSectionProps } from '../../core/settings/sections';
import { useProfile } from '../../org/profileStore';
import { roleRules } from '../../org/roleRules';
import { SectionHeading } from '../SectionHeading';
import { FileManagerDialog } from './FileManagerDialog';
import { storageApi, storageKeys } from './storageApi';
import { isNearLimit, usagePercent } from './storageRules';

/** What the organisation stores against its limit, by module, and the way into its files. */
export function StorageSection({ notify }: SettingsSectionProps) {
  const { t } = useTranslation();
  const editor = useProfile((state) => roleRules.organisationEditor(state.profile));
  const summary = useQuery({ queryKey: storageKeys.summary, queryFn: storageApi.summary });
  const [managing, setManaging] = useState(false);
  const heading = <SectionHeading title={t('settings.storage.title')} description={t('settings.storage.description')} />;

  if (summary.isPending) {
    return (
      <Stack spacing={2}>
        {heading}
        <CircularProgress size={24} aria-label={t('common.loading')} />
      </Stack>
    );
  }
  if (summary.isError) {
    return (
      <Stack spacing={2}>
        {heading}
        <Alert severity="error">{t('common.error')}</Alert>
      </Stack>
    );
  }
  const data = summary.data;
  const percent = usagePercent(data.usedBytes, data.effectiveMb);
  const near = isNearLimit(data.usedBytes, data.effectiveMb);
  return (
    <Stack spacing={2}>
      {heading}
      <Divider />
      <Box
        data-testid="storage-usage"
        sx={(theme) => ({
          p: 2,
          border: 1,
          borderRadius: 1,
          borderColor: near ? 'error.main' : 'divider',
          bgcolor: near ? alpha(theme.palette.error.main, 0.05) : undefined,
        })}
      >
        <Typography variant="body2" color="text.secondary">
          {t('settings.storage.used')}
        </Typography>
        <Stack direction="row" spacing={1} sx={{ alignItems: 'baseline' }}>
          <Typography variant="h5">{formatBytes(data.usedBytes)}</Typography>
          <Typography variant="body2" color="text.secondary">
            {t('settings.storage.of', { limit: formatMegabytes(data.effectiveMb) })}
          </Typography>
        </Stack>
        <LinearProgress
          variant="determinate"
          value={percent}
          color={near ? 'error' : 'primary'}
          aria-label={t('settings.storage.used')}
          sx={{ height: 8, borderRadius: 4, my: 1 }}
        />
        <Stack direction="row" spacing={2} sx={{ flexWrap: 'wrap' }}>
          <Typography variant="caption">{t('settings.storage.base', { size: formatMegabytes(data.baseMb) })}</Typography>
          <Typography variant="caption">{t('settings.storage.addon', { size: formatMegabytes(data.addonMb) })}</Typography>
          <Typography variant="caption">{t('settings.storage.files', { count: data.attachmentCount })}</Typography>
        </Stack>
        {near && (
          <Typography variant="body2" color="error" role="status" sx={{ mt: 1 }}>
            {t('settings.storage.nearLimit')}
          </Typography>
        )}
      </Box>
      <Box>
        <Button variant="outlined" onClick={() => setManaging(true)}>
          {t('settings.storage.manage')}
        </Button>
      </Box>
      <Typography variant="subtitle1" component="h3">
        {t('settings.storage.breakdown')}
      </Typography>
      {data.breakdown.length === 0 ? (
        <Typography variant="body2" color="text.secondary">
          {t('settings.storage.empty')}
        </Typography>
      ) : (
        <Stack spacing={0.5} component="ul" sx={{ listStyle: 'none', p: 0, m: 0 }}>
          {data.breakdown.map((entry) => (
            <Stack key={entry.entityType} component="li" direction="row" sx={{ justifyContent: 'space-between' }}>
              <Typography variant="body2">{t(`storage.entityTypes.${entry.entityType}`)}</Typography>
              <Typography variant="body2" color="text.secondary">
                {formatBytes(entry.bytes)} · {entry.count}
              </Typography>
            </Stack>
          ))}
        </Stack>
      )}
      <FileManagerDialog open={managing} summary={data} editor={editor} notify={notify} onClose={() => setManaging(false)} />
    </Stack>
  );
}
