import Autocomplete from '@mui/material/Autocomplete';
import TextField from '@mui/material/TextField';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useFormatters } from './hooks';
import { zoneChoices } from './zones';

export interface TimeZonePickerProps {
  label: string;
  value: string | null;
  onChange(zone: string | null): void;
  /** Settings may clear their zone; the editors may not. */
  clearable?: boolean;
  disabled?: boolean;
}

/**
 * A searchable zone list labelled "Mexico City · GMT-6". A stored zone the platform does not
 * list (an old alias) stays as an option, so the field never shows blank.
 */
export function TimeZonePicker({ label, value, onChange, clearable = false, disabled }: TimeZonePickerProps) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const options = useMemo(() => {
    const zones = zoneChoices();
    return value && !zones.includes(value) ? [value, ...zones] : zones;
  }, [value]);
  // Labelled when first asked for: the offsets of every zone cost a formatter each, which only an
  // open list needs.
  const labels = useMemo(() => new Map<string, string>(), [formatters]);
  const labelOf = (zone: string) => {
    let label = labels.get(zone);
    if (label === undefined) {
      label = formatters.zoneLabel(zone);
      labels.set(zone, label);
    }
    return label;
  };
  return (
    <Autocomplete
      options={options}
      value={value}
      onChange={(_event, zone) => (zone || clearable ? onChange(zone) : undefined)}
      getOptionLabel={labelOf}
      disableClearable={!clearable as false}
      noOptionsText={t('common.none')}
      disabled={disabled}
      renderInput={(params) => <TextField {...params} label={label} />}
    />
  );
}
