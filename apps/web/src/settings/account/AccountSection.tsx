import Avatar from '@mui/material/Avatar';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Chip from '@mui/material/Chip';
import Divider from '@mui/material/Divider';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import Typography from '@mui/material/Typography';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { http, unwrap } from '../../core/api/http';
import { sessionStore } from '../../core/session/sessionStore';
import type { SettingsSectionProps } from '../../core/settings/sections';
import { avatarInitials } from '../../core/ui/avatar';
import { uploadPicture } from '../../core/ui/uploadPicture';
import { roleLabel } from '../../admin/users/RoleInfoButton';
import { changeProfile, useProfile } from '../../org/profileStore';
import type { Profile, ProfileChanges } from '../../org/records';
import { PictureChooser } from '../PictureChooser';
import { SectionHeading } from '../SectionHeading';
import { PhoneField } from './PhoneField';

const LOCALES = ['es', 'en', 'pt'] as const;
const presignAvatar = (contentType: string) =>
  unwrap<{ uploadUrl: string; publicUrl: string }>(http.post('/me/avatar/presign', { contentType }));

/** The frame's user card reads the session user: keep it in step with the saved profile. */
function followInSession(profile: Profile) {
  const user = sessionStore.getState().user;
  if (user) sessionStore.setState({ user: { ...user, name: profile.name, avatarUrl: profile.avatarUrl, locale: profile.locale } });
}

/** The user's identity: picture, name, phone and regional language; the e-mail and roles are shown only. */
export function AccountSection({ notify }: SettingsSectionProps) {
  const { t } = useTranslation();
  const profile = useProfile((state) => state.profile);
  const [name, setName] = useState('');
  const [phone, setPhone] = useState('');
  const [locale, setLocale] = useState('');
  const [busy, setBusy] = useState<'save' | 'avatar' | null>(null);

  useEffect(() => {
    if (!profile) return;
    setName(profile.name);
    setPhone(profile.phone ?? '');
    setLocale(profile.locale ?? '');
  }, [profile]);

  const save = async (changes: ProfileChanges, savedKey: string) => {
    const saved = await changeProfile(changes);
    followInSession(saved);
    notify('success', t(savedKey));
  };
  const saveFields = async () => {
    setBusy('save');
    try {
      await save({ name: name.trim(), phone: phone === '' ? null : phone, locale: locale === '' ? null : locale }, 'settings.profileSaved');
    } catch {
      notify('error', t('common.error'));
    } finally {
      setBusy(null);
    }
  };
  const setAvatar = async (file: File | null) => {
    setBusy('avatar');
    try {
      const avatarUrl = file ? await uploadPicture(file, presignAvatar) : null;
      await save({ avatarUrl }, 'settings.avatarSaved');
    } catch {
      notify('error', t('common.error'));
    } finally {
      setBusy(null);
    }
  };

  if (!profile) return <Typography>{t('common.loading')}</Typography>;
  return (
    <Stack spacing={2}>
      <SectionHeading title={t('settings.account.title')} description={t('settings.account.description')} />
      <Divider />
      <Stack direction={{ xs: 'column', sm: 'row' }} spacing={3} sx={{ maxWidth: 720 }}>
        <PictureChooser
          preview={
            <Avatar src={profile.avatarUrl ?? undefined} alt={name} sx={{ width: 88, height: 88, fontSize: 32, bgcolor: 'primary.main' }}>
              {avatarInitials(name)}
            </Avatar>
          }
          uploadLabel={t('settings.profile.uploadAvatar')}
          removeLabel={t('settings.profile.removeAvatar')}
          hasPicture={Boolean(profile.avatarUrl)}
          uploading={busy === 'avatar'}
          disabled={busy !== null}
          onPick={(file) => void setAvatar(file)}
          onRemove={() => void setAvatar(null)}
        />
        <Stack spacing={2} sx={{ flex: 1, minWidth: 0 }}>
          <TextField label={t('settings.profile.name')} value={name} onChange={(event) => setName(event.target.value)} slotProps={{ htmlInput: { maxLength: 120 } }} />
          <TextField label={t('settings.account.email')} value={profile.email} disabled helperText={t('common.emailReadOnly')} />
          <PhoneField value={phone} onChange={setPhone} />
          <TextField select label={t('settings.profile.locale')} value={locale} onChange={(event) => setLocale(event.target.value)}>
            <MenuItem value="">{t('settings.profile.localeAuto')}</MenuItem>
            {LOCALES.map((code) => (
              <MenuItem key={code} value={code}>
                {code.toUpperCase()}
              </MenuItem>
            ))}
          </TextField>
          <Box>
            <Typography variant="body2" sx={{ mb: 0.5 }}>
              {t('settings.account.roles')}
            </Typography>
            <Stack direction="row" spacing={0.5} sx={{ flexWrap: 'wrap' }}>
              {profile.roles.length === 0 ? '-' : profile.roles.map((role) => <Chip key={role} label={roleLabel(t, role)} />)}
            </Stack>
          </Box>
          <Box>
            <Button variant="contained" disabled={busy !== null || name.trim() === ''} onClick={() => void saveFields()}>
              {t('common.save')}
            </Button>
          </Box>
        </Stack>
      </Stack>
    </Stack>
  );
}
