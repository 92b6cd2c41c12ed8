import Box from '@mui/material/Box';
import Typography from '@mui/material/Typography';

/** A settings section's title and what it is for. */
export function SectionHeading({ title, description }: { title: string; description: string }) {
  return (
    <Box>
      <Typography variant="h6" component="h2">
        {title}
      </Typography>
      <Typography variant="body2" color="text.secondary">
        {description}
      </Typography>
    </Box>
  );
}
