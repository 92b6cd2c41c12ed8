import Avatar from '@mui/material/Avatar';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import IconButton from '@mui/material/IconButton';
import InputAdornment from '@mui/material/InputAdornment';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import ToggleButton from '@mui/material/ToggleButton';
import ToggleButtonGroup from '@mui/material/ToggleButtonGroup';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { TimeZonePicker } from '../core/i18n/TimeZonePicker';
import { sessionStore } from '../core/session/sessionStore';
import type { SettingsSectionProps } from '../core/settings/sections';
import { PictureChooser } from './PictureChooser';
import { SectionHeading } from './SectionHeading';
import { AppIcon } from '../core/ui/icons';
import { uploadPicture } from '../core/ui/uploadPicture';
import { orgApi } from '../org/orgApi';
import { useProfile } from '../org/profileStore';
import { roleRules } from '../org/roleRules';
import { changeTenantInfo, loadTenant, tenantStore, useTenant } from '../org/tenantStore';
import type { TenantInfoChanges } from '../org/records';

const isSpanish = (language: string | undefined) => (language ?? '').toLowerCase().startsWith('es');

/** The organisation's identity: name, logo, language, zone, and the addresses that cannot change. */
export function OrganizationSection({ notify }: SettingsSectionProps) {
  const { t } = useTranslation();
  const editor = useProfile((state) => roleRules.organisationEditor(state.profile));
  const info = useTenant((state) => state.info);
  const [name, setName] = useState('');
  const [busy, setBusy] = useState<'name' | 'logo' | 'language' | 'timezone' | null>(null);

  useEffect(() => {
    if (tenantStore.getState().status === 'idle') void loadTenant();
  }, []);
  // Refilled only when the stored name itself changes: saving the language or the zone must not
  // wipe a name being typed.
  useEffect(() => setName(info?.name ?? ''), [info?.name]);

  const change = async (part: NonNullable<typeof busy>, changes: TenantInfoChanges, savedKey: string) => {
    setBusy(part);
    try {
      const changed = await changeTenantInfo(changes);
      if (changes.name !== undefined) sessionStore.setState({ tenantName: changed.name });
      notify('success', t(savedKey));
    } catch {
      notify('error', t('common.error'));
    } finally {
      setBusy(null);
    }
  };
  const uploadLogo = async (file: File) => {
    setBusy('logo');
    let logoUrl: string;
    try {
      logoUrl = await uploadPicture(file, orgApi.presignLogo);
    } catch {
      setBusy(null);
      notify('error', t('common.error'));
      return;
    }
    await change('logo', { logoUrl }, 'settings.organization.logoSaved');
  };
  const chooseLanguage = (picked: string | null) => {
    const current = isSpanish(info?.language) ? 'es' : 'en';
    // Pressing the marked button again passes null: it means the current language, which is sent
    // once to confirm it while the organisation has never chosen one.
    const language = picked ?? current;
    if (language === current && info?.languageConfigured) return;
    void change('language', { language }, 'settings.organization.languageSaved');
  };

  const disabled = !editor || busy !== null;
  const initial = info?.name.trim().charAt(0).toUpperCase() || '—';
  return (
    <Stack spacing={2}>
      <SectionHeading title={t('settings.organization.title')} description={t('settings.organization.description')} />
      {!editor && (
        <Typography variant="caption" color="text.secondary">
          {t('settings.organization.readOnly')}
        </Typography>
      )}
      <Stack direction={{ xs: 'column', sm: 'row' }} spacing={3}>
        <PictureChooser
          preview={
            <Avatar variant="rounded" src={info?.logoUrl ?? undefined} alt={info?.name ?? ''} sx={{ width: 96, height: 96, fontSize: 36 }}>
              {initial}
            </Avatar>
          }
          uploadLabel={t('settings.organization.uploadLogo')}
          removeLabel={t('settings.organization.removeLogo')}
          hasPicture={Boolean(info?.logoUrl)}
          uploading={busy === 'logo'}
          disabled={disabled}
          onPick={(file) => void uploadLogo(file)}
          onRemove={() => void change('logo', { logoUrl: null }, 'settings.organization.logoSaved')}
        />
        <Stack spacing={2} sx={{ flex: 1, minWidth: 0 }}>
          <TextField label={t('settings.organization.name')} value={name} onChange={(event) => setName(event.target.value)} disabled={!editor} slotProps={{ htmlInput: { maxLength: 120 } }} />
          <Box>
            <Typography variant="body2" sx={{ mb: 0.5 }}>
              {t('settings.organization.language')}
            </Typography>
            <ToggleButtonGroup size="small" exclusive value={isSpanish(info?.language) ? 'es' : 'en'} onChange={(_event, value: string | null) => chooseLanguage(value)} disabled={disabled} aria-label={t('settings.organization.language')}>
              <ToggleButton value="es">Español</ToggleButton>
              <ToggleButton value="en">English</ToggleButton>
            </ToggleButtonGroup>
            <Typography variant="caption" color="text.secondary" component="div">
              {t('settings.organization.languageHelp')}
            </Typography>
          </Box>
          <Box>
            <TimeZonePicker
              label={t('settings.organization.timezone')}
              value={info?.timezone ?? 'UTC'}
              disabled={disabled}
              onChange={(zone) => {
                if (zone && zone !== (info?.timezone ?? 'UTC')) void change('timezone', { timezone: zone }, 'settings.organization.timezoneSaved');
              }}
            />
            <Typography variant="caption" color="text.secondary">
              {t('settings.organization.timezoneHelp')}
            </Typography>
          </Box>
          <TextField label={t('settings.organization.slug')} value={info?.slug ?? ''} disabled helperText={t('settings.organization.slugHelp')} />
          <TextField
            label={t('settings.organization.inboundEmail')}
            value={info?.inboundEmail ?? ''}
            disabled
            helperText={t('settings.organization.inboundEmailHelp')}
            slotProps={{
              input: {
                endAdornment: (
                  <InputAdornment position="end">
                    <Tooltip title={t('settings.organization.copy')}>
                      <span>
                        <IconButton
                          aria-label={t('settings.organization.copy')}
                          disabled={!info?.inboundEmail}
                          onClick={() =>
                            void navigator.clipboard.writeText(info!.inboundEmail!).then(
                              () => notify('success', t('settings.organization.copied')),
                              () => undefined,
                            )
                          }
                        >
                          <AppIcon name="action.copy" fontSize="small" />
                        </IconButton>
                      </span>
                    </Tooltip>
                  </InputAdornment>
                ),
              },
            }}
          />
          <Box>
            <Button variant="contained" disabled={!editor || busy === 'name'} onClick={() => void change('name', { name: name.trim() }, 'settings.profileSaved')}>
              {t('common.save')}
            </Button>
          </Box>
        </Stack>
      </Stack>
    </Stack>
  );
}
