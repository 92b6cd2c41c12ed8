import Button from '@mui/material/Button';
import Stack from '@mui/material/Stack';
import { useRef, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';

interface PictureChooserProps {
  /** The picture as shown (an avatar or a logo). */
  preview: ReactNode;
  uploadLabel: string;
  removeLabel: string;
  hasPicture: boolean;
  uploading: boolean;
  disabled: boolean;
  onPick(file: File): void;
  onRemove(): void;
}

/** The picture column of a settings section: the picture, a button to choose one and one to remove it. */
export function PictureChooser({ preview, uploadLabel, removeLabel, hasPicture, uploading, disabled, onPick, onRemove }: PictureChooserProps) {
  const { t } = useTranslation();
  const picker = useRef<HTMLInputElement | null>(null);
  return (
    <Stack spacing={1} sx={{ width: 150, alignItems: 'center', flexShrink: 0 }}>
      {preview}
      <input
        ref={picker}
        type="file"
        accept="image/png,image/jpeg,image/webp,image/gif"
        hidden
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = '';
          if (file) onPick(file);
        }}
      />
      <Button size="small" variant="outlined" disabled={disabled} onClick={() => picker.current?.click()}>
        {uploading ? t('common.loading') : uploadLabel}
      </Button>
      {hasPicture && (
        <Button size="small" color="error" disabled={disabled} onClick={onRemove}>
          {removeLabel}
        </Button>
      )}
    </Stack>
  );
}
