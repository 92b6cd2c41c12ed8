import FormControl from '@mui/material/FormControl';
import InputLabel from '@mui/material/InputLabel';
import OutlinedInput from '@mui/material/OutlinedInput';
import { useId, type ChangeEvent, type ReactNode } from 'react';

export interface AccessFieldProps {
  label: string;
  value: string;
  onChange(value: string): void;
  type?: string;
  autoComplete?: string;
  required?: boolean;
  endAdornment?: ReactNode;
}

/**
 * A labelled outlined field that looks like the kit's text field. The kit's own text field always
 * brings its select menu along, which the sign-in screen, the first thing downloaded, never uses.
 */
export function AccessField({ label, value, onChange, type = 'text', autoComplete, required, endAdornment }: AccessFieldProps) {
  const id = useId();
  return (
    <FormControl variant="outlined" required={required} fullWidth>
      <InputLabel htmlFor={id}>{label}</InputLabel>
      <OutlinedInput
        id={id}
        label={required ? `${label} *` : label}
        type={type}
        autoComplete={autoComplete}
        value={value}
        onChange={(event: ChangeEvent<HTMLInputElement>) => onChange(event.target.value)}
        endAdornment={endAdornment}
      />
    </FormControl>
  );
}
