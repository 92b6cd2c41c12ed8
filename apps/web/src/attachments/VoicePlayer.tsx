import CircularProgress from '@mui/material/CircularProgress';
import IconButton from '@mui/material/IconButton';
import Slider from '@mui/material/Slider';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useDisplayTimeZone, useFormatters } from '../core/i18n/hooks';
import { AppIcon } from '../core/ui/icons';
import { voiceNoteInstant } from './fileRules';

/** "mm:ss"; anything not a finite, non-negative time reads 00:00. */
export function clockText(seconds: number): string {
  const whole = Number.isFinite(seconds) && seconds > 0 ? Math.floor(seconds) : 0;
  return `${String(Math.floor(whole / 60)).padStart(2, '0')}:${String(whole % 60).padStart(2, '0')}`;
}

export interface VoicePlayerProps {
  name: string;
  /** The address of the audio; asked for at the first play only. */
  resolve(): Promise<string>;
  compact?: boolean;
  /** Extra controls at the end of the row (a delete button). */
  actions?: ReactNode;
}

/**
 * Plays a stored recording. Signed addresses expire: when a loaded recording fails later (a
 * replay or a seek after a while), a fresh address is asked for once and play resumes there.
 */
export function VoicePlayer({ name, resolve, compact = false, actions }: VoicePlayerProps) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const zone = useDisplayTimeZone();
  const audio = useRef<HTMLAudioElement | null>(null);
  const [url, setUrl] = useState<string | null>(null);
  const [resolving, setResolving] = useState(false);
  const [playing, setPlaying] = useState(false);
  const [position, setPosition] = useState(0);
  const [duration, setDuration] = useState(0);
  const [failed, setFailed] = useState(false);
  const loaded = useRef(false);
  const renewed = useRef(false);
  const resumeAt = useRef<number | null>(null);

  useEffect(() => () => audio.current?.pause(), []);

  const instant = voiceNoteInstant(name);
  const label = failed ? t('tasks.audioError') : instant !== null ? `${t('notes.playVoice')} · ${formatters.dateTime(instant, zone, true)}` : name;

  const toggle = async () => {
    const element = audio.current;
    if (!element) return;
    if (playing) {
      element.pause();
      return;
    }
    if (!url) {
      setResolving(true);
      try {
        const address = await resolve();
        setUrl(address);
        element.src = address;
      } catch {
        setFailed(true);
        return;
      } finally {
        setResolving(false);
      }
    }
    element.play().catch(() => undefined);
  };

  const onError = async () => {
    const element = audio.current;
    if (!element) return;
    if (loaded.current && !renewed.current) {
      renewed.current = true;
      resumeAt.current = element.currentTime || position;
      try {
        const address = await resolve();
        setUrl(address);
        element.src = address;
        element.play().catch(() => undefined);
        return;
      } catch {
        // Falls through to the failure below.
      }
    }
    setFailed(true);
    setPlaying(false);
  };

  const slider = (
    <Slider
      size="small"
      min={0}
      max={duration || 1}
      step={0.1}
      value={Math.min(position, duration || 0)}
      disabled={!duration}
      onChange={(_event, value) => {
        if (audio.current) audio.current.currentTime = value as number;
        setPosition(value as number);
      }}
      aria-label={label}
      sx={{ mx: 1, flex: 1, minWidth: 60 }}
    />
  );
  const times = <Typography variant="caption" color="text.secondary" sx={{ flexShrink: 0 }}>{`${clockText(position)} / ${clockText(duration)}`}</Typography>;
  const button = (
    <IconButton size="small" aria-label={t(playing ? 'tasks.audioPause' : 'tasks.audioPlay')} onClick={() => void toggle()} disabled={resolving}>
      {resolving ? <CircularProgress size={16} /> : <AppIcon name={playing ? 'action.pause' : 'action.play'} fontSize="small" />}
    </IconButton>
  );
  const title = (
    <Typography variant="caption" noWrap color={failed ? 'error' : 'text.primary'} sx={compact ? { maxWidth: '30%', flexShrink: 0 } : undefined}>
      {label}
    </Typography>
  );
  return (
    <Stack data-testid="voice-player" sx={{ minWidth: 0 }}>
      <audio
        ref={audio}
        preload="metadata"
        onLoadedMetadata={(event) => {
          loaded.current = true;
          setDuration(event.currentTarget.duration);
          if (resumeAt.current !== null) {
            event.currentTarget.currentTime = resumeAt.current;
            resumeAt.current = null;
          }
        }}
        onDurationChange={(event) => setDuration(event.currentTarget.duration)}
        onTimeUpdate={(event) => setPosition(event.currentTarget.currentTime)}
        onPlay={() => setPlaying(true)}
        onPause={() => setPlaying(false)}
        onEnded={(event) => {
          event.currentTarget.currentTime = 0;
          setPosition(0);
          setPlaying(false);
        }}
        onError={() => void onError()}
      />
      {compact ? (
        <Stack direction="row" spacing={0.5} sx={{ alignItems: 'center', minWidth: 0 }}>
          {button}
          {title}
          {slider}
          {times}
          {actions}
        </Stack>
      ) : (
        <>
          <Stack direction="row" sx={{ alignItems: 'center' }}>
            {button}
            {slider}
            {actions}
          </Stack>
          <Stack direction="row" spacing={1} sx={{ alignItems: 'center', px: 1 }}>
            {title}
            <span style={{ flex: 1 }} />
            {times}
          </Stack>
        </>
      )}
    </Stack>
  );
}
