import Box from '@mui/material/Box';
import Typography from '@mui/material/Typography';
import { useTranslation } from 'react-i18next';

/** A route whose screen is not built yet: it shows the screen's title so navigation can be exercised. */
export function PendingScreen({ titleKey }: { titleKey: string }) {
  const { t } = useTranslation();
  return (
    <Box sx={{ p: 3 }}>
      <Typography variant="h5" component="h1">
        {t(titleKey)}
      </Typography>
    </Box>
  );
}
