import Autocomplete from '@mui/material/Autocomplete';
import InputAdornment from '@mui/material/InputAdornment';
import Stack from '@mui/material/Stack';
import TextField from '@mui/material/TextField';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { countryOptions, defaultCountry, flagOf, joinPhone, splitPhone, type PhoneParts } from './phoneNumber';

interface PhoneFieldProps {
  /** The stored number (E.164), or '' for none. */
  value: string;
  onChange(value: string): void;
  disabled?: boolean;
}

/** A country picker beside the national number; the value is E.164 or '' when no digit is typed. */
export function PhoneField({ value, onChange, disabled }: PhoneFieldProps) {
  const { t, i18n } = useTranslation();
  const fallback = useMemo(() => defaultCountry(typeof navigator === 'undefined' ? undefined : navigator.language), []);
  const [parts, setParts] = useState<PhoneParts>(() => splitPhone(value, fallback));
  // What this field last produced: a value coming back from it must not be split again, or the
  // typing would be rewritten under the cursor.
  const produced = useRef(value.trim());
  useEffect(() => {
    if (value.trim() === produced.current) return;
    produced.current = value.trim();
    setParts(splitPhone(value, fallback));
  }, [value, fallback]);

  const options = useMemo(() => countryOptions(i18n.language), [i18n.language]);
  const selected = options.find((option) => option.code === parts.country) ?? options[0]!;
  const update = (next: PhoneParts) => {
    setParts(next);
    const joined = joinPhone(next);
    produced.current = joined;
    onChange(joined);
  };

  return (
    <Stack direction={{ xs: 'column', sm: 'row' }} spacing={1}>
      <Autocomplete
        options={options}
        value={selected}
        disableClearable
        disabled={disabled}
        autoHighlight
        getOptionLabel={(option) => `${option.name} (+${option.callingCode})`}
        isOptionEqualToValue={(option, picked) => option.code === picked.code}
        renderOption={({ key, ...props }, option) => (
          <li key={key} {...props}>
            <span aria-hidden="true" style={{ marginRight: 8 }}>
              {flagOf(option.code)}
            </span>
            {option.name} +{option.callingCode}
          </li>
        )}
        onChange={(_event, option) => update({ ...parts, country: option.code })}
        renderInput={(params) => <TextField {...params} label={t('settings.profile.country')} />}
        sx={{ minWidth: 240 }}
      />
      <TextField
        label={t('settings.profile.phone')}
        value={parts.digits}
        disabled={disabled}
        fullWidth
        helperText={t('settings.profile.phoneHelp')}
        onChange={(event) => update({ ...parts, digits: event.target.value.replace(/\D/g, '') })}
        slotProps={{
          htmlInput: { inputMode: 'tel', autoComplete: 'tel-national' },
          input: { startAdornment: <InputAdornment position="start">+{selected.callingCode}</InputAdornment> },
        }}
      />
    </Stack>
  );
}
