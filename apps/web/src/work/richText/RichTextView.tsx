import Typography, { type TypographyProps } from '@mui/material/Typography';
import { richTextStyles } from './richTextStyles';
import { decodeEntities, hasTagShape } from './plainText';
import { sanitize } from './sanitize';

export interface RichTextViewProps {
  value: string | null | undefined;
  variant?: TypographyProps['variant'];
  color?: TypographyProps['color'];
}

/** A stored value shown safely: sanitised markup, or plain text with its lines kept. */
export function RichTextView({ value, variant = 'body2', color }: RichTextViewProps) {
  if (!value) return null;
  if (hasTagShape(value)) {
    return (
      <Typography
        component="div"
        variant={variant}
        color={color}
        sx={richTextStyles}
        dangerouslySetInnerHTML={{ __html: sanitize(value) }}
      />
    );
  }
  return (
    <Typography component="div" variant={variant} color={color} sx={{ whiteSpace: 'pre-wrap', overflowWrap: 'anywhere' }}>
      {decodeEntities(value)}
    </Typography>
  );
}
