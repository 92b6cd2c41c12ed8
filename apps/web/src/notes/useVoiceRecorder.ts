import { useCallback, useEffect, useRef, useState } from 'react';
import { recordedFile, VOICE_LIMIT_MS } from './voiceRecording';

export type RecorderState = 'idle' | 'recording' | 'finalizing';

export const recordingSupported = () =>
  typeof navigator !== 'undefined' && Boolean(navigator.mediaDevices?.getUserMedia) && typeof MediaRecorder !== 'undefined';

/**
 * One voice recording at a time. The limit is kept by a monotonic clock and one timer set for the
 * whole length, not by counting ticks (a hidden window slows its ticks down); the microphone is
 * released whenever the recording ends, however it ends.
 */
export function useVoiceRecorder(onFile: (file: File) => void) {
  const [state, setState] = useState<RecorderState>('idle');
  const [elapsedMs, setElapsedMs] = useState(0);
  const [micError, setMicError] = useState(false);
  const session = useRef<{ recorder: MediaRecorder; stream: MediaStream; chunks: Blob[]; started: number; cancelled: boolean; timers: number[] } | null>(null);
  const deliver = useRef(onFile);
  deliver.current = onFile;

  const release = useCallback(() => {
    const current = session.current;
    if (!current) return;
    current.timers.forEach((timer) => window.clearTimeout(timer));
    current.timers.forEach((timer) => window.clearInterval(timer));
    current.stream.getTracks().forEach((track) => track.stop());
  }, []);

  const stop = useCallback(() => {
    const current = session.current;
    if (!current || current.recorder.state === 'inactive') return;
    setState('finalizing');
    current.recorder.stop();
  }, []);

  const cancel = useCallback(() => {
    const current = session.current;
    if (!current) return;
    current.cancelled = true;
    if (current.recorder.state !== 'inactive') current.recorder.stop();
    release();
    session.current = null;
    setState('idle');
    setElapsedMs(0);
  }, [release]);

  const start = useCallback(async () => {
    if (session.current) return;
    setMicError(false);
    let stream: MediaStream;
    try {
      stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    } catch {
      setMicError(true);
      return;
    }
    const recorder = MediaRecorder.isTypeSupported?.('audio/webm') ? new MediaRecorder(stream, { mimeType: 'audio/webm' }) : new MediaRecorder(stream);
    const current = { recorder, stream, chunks: [] as Blob[], started: performance.now(), cancelled: false, timers: [] as number[] };
    session.current = current;
    recorder.ondataavailable = (event) => {
      if (event.data.size > 0) current.chunks.push(event.data);
    };
    recorder.onstop = () => {
      release();
      if (session.current === current) session.current = null;
      setState('idle');
      setElapsedMs(0);
      if (current.cancelled) return;
      const file = recordedFile(current.chunks, recorder.mimeType, Date.now());
      if (file) deliver.current(file);
      else if (current.chunks.length > 0) setMicError(true);
    };
    current.timers.push(window.setTimeout(stop, VOICE_LIMIT_MS));
    current.timers.push(window.setInterval(() => setElapsedMs(performance.now() - current.started), 250));
    recorder.start();
    setState('recording');
  }, [release, stop]);

  // Leaving the screen ends a recording without keeping it.
  useEffect(() => cancel, [cancel]);

  return { supported: recordingSupported(), state, elapsedMs, micError, start, stop, cancel, dismissMicError: () => setMicError(false) };
}
