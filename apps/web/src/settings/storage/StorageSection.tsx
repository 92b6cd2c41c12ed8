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
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useSearchParams } from 'react-router';
import { formatBytes, formatMegabytes } from '../../attachments/fileRules';
import type { SettingsSectionProps } from '../../core/settings/sections';
import { useProfile } from '../../org/profileStore';
import { roleRules } from '../../org/roleRules';
import { SectionHeading } from '../SectionHeading';
import { subscriptionApi, subscriptionKeys } from '../subscription/subscriptionApi';
import { boughtBlocks } from '../subscription/subscriptionRules';
import { UsageAddonDialog } from '../subscription/UsageAddonDialog';
import { FileManagerDialog } from './FileManagerDialog';
import { storageApi, storageKeys } from './storageApi';
import { isNearLimit, usagePercent } from './storageRules';

/** What the organisation stores against its limit, by module, and the way into its files. */
export function StorageSection({ notify }: SettingsSectionProps) {
  const { t } = useTranslation();
  const editor = useProfile((state) => roleRules.organisationEditor(state.profile));
  const owner = useProfile((state) => roleRules.subscriptionOwner(state.profile));
  const profileKnown = useProfile((state) => state.status === 'ready');
  const summary = useQuery({ queryKey: storageKeys.summary, queryFn: storageApi.summary });
  const subscription = useQuery({ queryKey: subscriptionKeys.summary, queryFn: subscriptionApi.summary });
  const [managing, setManaging] = useState(false);
  const [adding, setAdding] = useState(false);
  const location = useLocation();
  const [params, setParams] = useSearchParams();
  const addAsked = params.get('add') === '1';

  // The out-of-storage dialog and the subscription section link here to buy storage: owners get
  // the purchase at once, and nobody keeps the request in the address for a reload to repeat it.
  useEffect(() => {
    if (!params.has('add') || !profileKnown) return;
    if (addAsked && owner) setAdding(true);
    setParams(
      (current) => {
        const next = new URLSearchParams(current);
        next.delete('add');
        return next;
      },
      { replace: true, state: location.state },
    );
  }, [params, addAsked, owner, profileKnown, setParams, location.state]);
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
  const storageAddons = subscription.data?.storageAddons ?? [];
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
      <Stack direction="row" spacing={1}>
        <Button variant="outlined" onClick={() => setManaging(true)}>
          {t('settings.storage.manage')}
        </Button>
        {owner && (
          <Button variant="contained" onClick={() => setAdding(true)}>
            {t('settings.storage.add')}
          </Button>
        )}
      </Stack>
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
      {storageAddons.length > 0 && (
        <>
          <Typography variant="subtitle1" component="h3">
            {t('settings.storage.activeAddons')}
          </Typography>
          <Stack spacing={0.5} component="ul" sx={{ listStyle: 'none', p: 0, m: 0 }}>
            {storageAddons.map((addon) => (
              <Stack key={addon.publicId} component="li" direction="row" sx={{ justifyContent: 'space-between' }}>
                <Typography variant="body2">
                  {addon.name} · {addon.units}
                </Typography>
                <Typography variant="body2" color="text.secondary">
                  {formatMegabytes(addon.units * addon.unitSizeMb)}
                </Typography>
              </Stack>
            ))}
          </Stack>
        </>
      )}
      <FileManagerDialog open={managing} summary={data} editor={editor} notify={notify} onClose={() => setManaging(false)} />
      {owner && (
        <UsageAddonDialog
          open={adding}
          metric="storage"
          currentBlocks={subscription.data ? boughtBlocks(subscription.data, 'storage') : 0}
          currentLimit={data.effectiveMb}
          onClose={() => setAdding(false)}
          onAdded={() => notify('success', t('settings.storage.added'))}
        />
      )}
    </Stack>
  );
}
