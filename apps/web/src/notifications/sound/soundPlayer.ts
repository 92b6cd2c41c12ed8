import { eventNotes, toneNotes, type Note } from './soundTables';

/** The parts of an `AudioContext` the player uses; tests give a recording one. */
export interface AudioOutput {
  readonly state: string;
  readonly currentTime: number;
  readonly destination: AudioNode;
  createGain(): GainNode;
  createOscillator(): OscillatorNode;
  resume(): Promise<void>;
  addEventListener(type: 'statechange', listener: () => void): void;
}

export interface SoundPlayer {
  /** Answers whether a sound was attempted (it may wait for audio to be unlocked). */
  playEvent(kind: string, volume?: number, force?: boolean): boolean;
  playTone(tone: string, volume?: number, force?: boolean): boolean;
  /** The settings screen's preview: the user asked to hear it, so it plays with sounds switched off. */
  previewTone(tone: string, volume: number): boolean;
  setEnabled(enabled: boolean): void;
  isEnabled(): boolean;
  setVolume(volume: number): void;
  getVolume(): number;
  isAudioLocked(): boolean;
  unlockAudio(): void;
}

/** The same sound again within this time is one sound: a burst of notices must not become a din. */
export const REPEAT_GUARD_MS = 1200;
const SILENT = 0.0001;
const ATTACK_S = 0.012;

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

/** Each note swells quickly to its peak, holds, and fades exponentially, so no note clicks. */
export function synthesise(output: AudioOutput, notes: Note[], volume: number): void {
  const master = output.createGain();
  master.gain.value = clamp(volume, 0, 1);
  master.connect(output.destination);
  const soundStart = output.currentTime + 0.01;
  for (const note of notes) {
    const start = soundStart + note.start;
    const end = start + note.duration;
    const release = clamp(note.duration * 0.45, 0.05, 0.18);
    const envelope = output.createGain();
    envelope.gain.setValueAtTime(SILENT, start);
    envelope.gain.exponentialRampToValueAtTime(note.gain, start + ATTACK_S);
    envelope.gain.setValueAtTime(note.gain, Math.max(start + ATTACK_S, end - release));
    envelope.gain.exponentialRampToValueAtTime(SILENT, end);
    envelope.connect(master);
    const oscillator = output.createOscillator();
    oscillator.type = note.wave;
    oscillator.frequency.value = note.frequency;
    oscillator.connect(envelope);
    oscillator.start(start);
    oscillator.stop(end + 0.02);
  }
}

export function createSoundPlayer(createOutput: () => AudioOutput | null, now: () => number = Date.now): SoundPlayer {
  let output: AudioOutput | null = null;
  let enabled = true;
  let volume = 0.7;
  const lastPlayed = new Map<string, number>();
  let pending: { notes: Note[]; volume: number } | null = null;
  const watched = new WeakSet<AudioOutput>();

  const audio = () => (output ??= createOutput());

  function resumeLater(context: AudioOutput) {
    if (!watched.has(context)) {
      watched.add(context);
      context.addEventListener('statechange', () => {
        if (context.state !== 'running' || !pending) return;
        const waiting = pending;
        pending = null;
        synthesise(context, waiting.notes, waiting.volume);
      });
    }
    // Browsers refuse until the user has touched the page; the first input tries again.
    context.resume().catch(() => undefined);
  }

  function play(key: string, notes: Note[], passed: number | undefined, force: boolean, evenDisabled = false): boolean {
    const level = passed ?? volume;
    if ((!enabled && !evenDisabled) || notes.length === 0 || level <= 0) return false;
    const at = now();
    if (!force && at - (lastPlayed.get(key) ?? -Infinity) < REPEAT_GUARD_MS) return false;
    lastPlayed.set(key, at);
    const context = audio();
    if (!context) return false;
    if (context.state !== 'running') {
      pending = { notes, volume: level };
      resumeLater(context);
    } else {
      synthesise(context, notes, level);
    }
    return true;
  }

  return {
    playEvent: (kind, passed, force = false) => play(`event:${kind}`, eventNotes(kind), passed, force),
    playTone: (tone, passed, force = false) => play(`tone:${tone}`, toneNotes(tone), passed, force),
    previewTone: (tone, passed) => play(`tone:${tone}`, toneNotes(tone), passed, true, true),
    setEnabled: (value) => void (enabled = value),
    isEnabled: () => enabled,
    setVolume: (value) => void (volume = clamp(value, 0, 1)),
    getVolume: () => volume,
    isAudioLocked: () => output === null || output.state !== 'running',
    unlockAudio: () => {
      const context = audio();
      if (context && context.state !== 'running') resumeLater(context);
    },
  };
}

/** The page's one player; the audio context is made at the first sound or the first touch. */
export const soundPlayer = createSoundPlayer(() => (typeof AudioContext === 'function' ? new AudioContext() : null));
