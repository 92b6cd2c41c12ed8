import Button from '@mui/material/Button';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { AppIcon } from '../core/ui/icons';
import { PICKER_ACCEPT } from './fileRules';

/** "Attach file": the multi-file picker limited to the types a picker may offer. */
export function AttachButton({ onFiles, disabled = false }: { onFiles(files: File[]): void; disabled?: boolean }) {
  const { t } = useTranslation();
  const picker = useRef<HTMLInputElement | null>(null);
  return (
    <>
      <input
        ref={picker}
        type="file"
        multiple
        hidden
        accept={PICKER_ACCEPT}
        onChange={(event) => {
          onFiles(Array.from(event.target.files ?? []));
          event.target.value = '';
        }}
      />
      <Button size="small" startIcon={<AppIcon name="action.attach" />} disabled={disabled} onClick={() => picker.current?.click()}>
        {t('notes.attachFile')}
      </Button>
    </>
  );
}
