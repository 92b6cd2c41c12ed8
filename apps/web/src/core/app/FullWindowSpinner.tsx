import Box from '@mui/material/Box';
import CircularProgress from '@mui/material/CircularProgress';

/** Shown while the session or a guard's records are being established. */
export function FullWindowSpinner({ size = 32 }: { size?: number }) {
  return (
    <Box sx={{ minHeight: '100vh', display: 'grid', placeItems: 'center' }}>
      <CircularProgress size={size} />
    </Box>
  );
}
