import Button from '@mui/material/Button';
import Chip from '@mui/material/Chip';
import CircularProgress from '@mui/material/CircularProgress';
import IconButton from '@mui/material/IconButton';
import Stack from '@mui/material/Stack';
import Tooltip from '@mui/material/Tooltip';
import { useTranslation } from 'react-i18next';
import { AppIcon } from '../core/ui/icons';
import type { useVoiceRecorder } from './useVoiceRecorder';
import { recordingClock } from './voiceRecording';

/** Record, and while recording: the running time (a click stops it) and a cancel button. */
export function RecordingControls({ recorder, disabled }: { recorder: ReturnType<typeof useVoiceRecorder>; disabled: boolean }) {
  const { t } = useTranslation();
  if (!recorder.supported) return null;
  if (recorder.state === 'recording') {
    return (
      <Stack direction="row" spacing={0.5} sx={{ alignItems: 'center' }}>
        <Chip
          color="error"
          icon={<AppIcon name="action.stop" fontSize="small" />}
          label={`${t('notes.recording')} ${recordingClock(recorder.elapsedMs)}`}
          onClick={recorder.stop}
          aria-label={`${t('notes.stopRecording')}: ${recordingClock(recorder.elapsedMs)}`}
          data-testid="recording-chip"
        />
        <Tooltip title={t('common.cancel')}>
          <IconButton size="small" aria-label={t('common.cancel')} onClick={recorder.cancel}>
            <AppIcon name="rich.clear" fontSize="small" />
          </IconButton>
        </Tooltip>
      </Stack>
    );
  }
  const finalizing = recorder.state === 'finalizing';
  return (
    <Tooltip title={t('notes.maxDuration')}>
      <span>
        <Button size="small" startIcon={finalizing ? <CircularProgress size={14} /> : <AppIcon name="action.record" />} disabled={disabled || finalizing} onClick={() => void recorder.start()}>
          {t('notes.record')}
        </Button>
      </span>
    </Tooltip>
  );
}
