import MenuItem from '@mui/material/MenuItem';
import TextField from '@mui/material/TextField';
import { useId } from 'react';

const NONE = '';

export interface RecordFieldProps {
  value: string | null;
  onChange: (id: string | null) => void;
  disabled?: boolean;
}

/** A drop-down of named records whose first entry means none; records keep the server's order. */
export function RecordField({ label, noneLabel, records, value, onChange, disabled }: RecordFieldProps & {
  label: string;
  noneLabel: string;
  records: readonly { publicId: string; name: string }[];
}) {
  const id = useId();
  // A chosen record that is no longer listed reads as none rather than as a blank entry.
  const shown = value && records.some((record) => record.publicId === value) ? value : NONE;
  return (
    <TextField
      id={id}
      select
      fullWidth
      label={label}
      value={shown}
      disabled={disabled}
      onChange={(event) => onChange(event.target.value === NONE ? null : event.target.value)}
    >
      <MenuItem value={NONE}>{noneLabel}</MenuItem>
      {records.map((record) => (
        <MenuItem key={record.publicId} value={record.publicId}>
          {record.name}
        </MenuItem>
      ))}
    </TextField>
  );
}
