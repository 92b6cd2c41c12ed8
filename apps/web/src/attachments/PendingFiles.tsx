import Box from '@mui/material/Box';
import Chip from '@mui/material/Chip';
import Stack from '@mui/material/Stack';
import { memo, useEffect, useState } from 'react';
import { AppIcon } from '../core/ui/icons';
import { displayKind, formatBytes, sizeOf } from './fileRules';

function Preview({ file }: { file: File }) {
  const kind = displayKind(file.type);
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    if (kind !== 'image' && kind !== 'audio') return;
    const address = URL.createObjectURL(file);
    setUrl(address);
    return () => URL.revokeObjectURL(address);
  }, [file, kind]);
  // A camera picture is many megapixels: decoded on the page's own thread it would stall the screen.
  if (kind === 'image' && url) return <Box component="img" src={url} alt="" decoding="async" sx={{ width: 44, height: 44, objectFit: 'cover', borderRadius: 0.5 }} />;
  if (kind === 'audio' && url) return <Box component="audio" src={url} controls sx={{ height: 28, maxWidth: 180 }} />;
  return <AppIcon name={kind === 'pdf' ? 'action.pdf' : 'action.file'} fontSize="small" />;
}

const keys = new WeakMap<File, number>();
let lastKey = 0;
/** A key that stays with the file when others before it are removed (its preview is not made again). */
function keyOf(file: File): number {
  let key = keys.get(file);
  if (key === undefined) {
    key = ++lastKey;
    keys.set(file, key);
  }
  return key;
}

/**
 * Files picked or recorded but not sent yet, each removable. Rendered again only when the files
 * change, not at every keystroke in the text beside them.
 */
export const PendingFiles = memo(function PendingFiles({ files, onRemove, disabled = false }: { files: readonly File[]; onRemove(index: number): void; disabled?: boolean }) {
  if (files.length === 0) return null;
  return (
    <Stack direction="row" spacing={1} sx={{ flexWrap: 'wrap', rowGap: 1 }} data-testid="pending-files">
      {files.map((file, index) => (
        <Chip
          key={keyOf(file)}
          icon={<Preview file={file} />}
          label={`${file.name} · ${formatBytes(sizeOf(file))}`}
          onDelete={disabled ? undefined : () => onRemove(index)}
          sx={{ height: 'auto', minHeight: 32, py: 0.5, '& .MuiChip-label': { whiteSpace: 'normal' } }}
        />
      ))}
    </Stack>
  );
});
