import FormControlLabel from '@mui/material/FormControlLabel';
import Switch from '@mui/material/Switch';
import Typography from '@mui/material/Typography';

interface SettingSwitchProps {
  label: string;
  checked: boolean;
  disabled?: boolean;
  hint?: string;
  onChange(checked: boolean): void;
}

/** One labelled switch of a settings group, with an optional hint under it. */
export function SettingSwitch({ label, checked, disabled, hint, onChange }: SettingSwitchProps) {
  return (
    <div>
      <FormControlLabel
        control={<Switch checked={checked} disabled={disabled} onChange={(event) => onChange(event.target.checked)} />}
        label={label}
      />
      {hint && (
        <Typography variant="caption" color="text.secondary" component="p" sx={{ ml: 6, mt: -0.5 }}>
          {hint}
        </Typography>
      )}
    </div>
  );
}
