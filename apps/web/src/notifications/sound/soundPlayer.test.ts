import { describe, expect, it } from 'vitest';
import { createSoundPlayer, type AudioOutput } from './soundPlayer';

/** Records every node and automation call, with a state that the test moves. */
class RecordingAudio implements AudioOutput {
  state = 'running';
  currentTime = 10;
  destination = {} as AudioNode;
  gains: { value: number; calls: [string, number, number][] }[] = [];
  oscillators: { type: string; frequency: number; start: number; stop: number }[] = [];
  resumes = 0;
  private listeners: (() => void)[] = [];

  createGain() {
    const record = { value: 1, calls: [] as [string, number, number][] };
    this.gains.push(record);
    const gain = {
      set value(value: number) {
        record.value = value;
      },
      setValueAtTime: (value: number, time: number) => record.calls.push(['set', value, time]),
      exponentialRampToValueAtTime: (value: number, time: number) => record.calls.push(['exp', value, time]),
    };
    return { gain, connect: () => undefined } as unknown as GainNode;
  }

  createOscillator() {
    const record = { type: '', frequency: 0, start: 0, stop: 0 };
    this.oscillators.push(record);
    return {
      set type(value: string) {
        record.type = value;
      },
      frequency: {
        set value(value: number) {
          record.frequency = value;
        },
      },
      connect: () => undefined,
      start: (time: number) => void (record.start = time),
      stop: (time: number) => void (record.stop = time),
    } as unknown as OscillatorNode;
  }

  async resume() {
    this.resumes += 1;
  }

  addEventListener(_type: 'statechange', listener: () => void) {
    this.listeners.push(listener);
  }

  run() {
    this.state = 'running';
    for (const listener of this.listeners) listener();
  }

  get listenerCount() {
    return this.listeners.length;
  }
}

function player(state = 'running') {
  const audio = new RecordingAudio();
  audio.state = state;
  let clock = 0;
  const sounds = createSoundPlayer(() => audio, () => clock);
  return { audio, sounds, advance: (ms: number) => void (clock += ms) };
}

const close = (values: number[]) => values.map((value) => Math.round(value * 10000) / 10000);

describe('sound player', () => {
  it('shapes each note: swell to its peak, hold, fade out, oscillator a little past the end', () => {
    const { audio, sounds } = player();
    expect(sounds.playTone('bell', 0.5)).toBe(true);
    const [master, envelope] = audio.gains;
    expect(master!.value).toBe(0.5);
    // bell: 880 Hz, 0.7 s, peak 0.85; release = min(0.7 × 0.45, 0.18) = 0.18; the sound starts at 10.01.
    expect(envelope!.calls.map(([kind]) => kind)).toEqual(['set', 'exp', 'set', 'exp']);
    expect(close(envelope!.calls.flatMap(([, value, time]) => [value, time]))).toEqual([0.0001, 10.01, 0.85, 10.022, 0.85, 10.53, 0.0001, 10.71]);
    expect(audio.oscillators.map((o) => ({ ...o, start: close([o.start])[0], stop: close([o.stop])[0] }))).toEqual([
      { type: 'triangle', frequency: 880, start: 10.01, stop: 10.73 },
    ]);
  });

  it('holds a short note from its attack when the release would start before it', () => {
    const { audio, sounds } = player();
    sounds.playTone('pulse');
    // 0.14 s: release = max(0.063, 0.05) = 0.063; end − release = 10.087 > 10.022.
    expect(close([audio.gains[1]!.calls[2]![2]])).toEqual([10.087]);
  });

  it('plays one sound per key within 1200 ms unless forced', () => {
    const { audio, sounds, advance } = player();
    expect(sounds.playEvent('reminder')).toBe(true);
    advance(1199);
    expect(sounds.playEvent('reminder')).toBe(false);
    expect(sounds.playTone('reminder')).toBe(true);
    expect(sounds.playEvent('reminder', undefined, true)).toBe(true);
    advance(1200);
    expect(sounds.playEvent('reminder')).toBe(true);
    expect(audio.oscillators).toHaveLength(2 + 3 + 2 + 2);
  });

  it.each([
    ['disabled, even forced', (s: ReturnType<typeof player>['sounds']) => (s.setEnabled(false), s.playTone('bell', 1, true))],
    ['a silent tone', (s: ReturnType<typeof player>['sounds']) => s.playTone('none')],
    ['the player volume at 0', (s: ReturnType<typeof player>['sounds']) => (s.setVolume(0), s.playTone('bell'))],
    ['a passed volume of 0', (s: ReturnType<typeof player>['sounds']) => s.playTone('bell', 0)],
  ])('plays nothing and attempts nothing when %s', (_name, attempt) => {
    const { audio, sounds } = player();
    expect(attempt(sounds)).toBe(false);
    expect(audio.oscillators).toEqual([]);
  });

  it.each([
    ['plays with sounds switched off', 0.5, true],
    ['stays silent at volume 0', 0, false],
  ])('a settings preview %s', (_case, volume, plays) => {
    const { audio, sounds } = player();
    sounds.setEnabled(false);
    expect(sounds.previewTone('bell', volume)).toBe(plays);
    expect(audio.oscillators.length > 0).toBe(plays);
  });

  it('keeps one pending sound while audio is locked and plays it when the context runs', () => {
    const { audio, sounds } = player('suspended');
    expect(sounds.isAudioLocked()).toBe(true);
    expect(sounds.playEvent('reminder')).toBe(true);
    expect(sounds.playTone('bell')).toBe(true);
    expect(audio.oscillators).toEqual([]);
    expect(audio.resumes).toBe(2);
    expect(audio.listenerCount).toBe(1);
    audio.run();
    expect(sounds.isAudioLocked()).toBe(false);
    expect(audio.oscillators.map((o) => o.frequency)).toEqual([880]);
    audio.run();
    expect(audio.oscillators).toHaveLength(1);
  });

  it('keeps the volume within 0..1', () => {
    const { sounds } = player();
    sounds.setVolume(3);
    expect(sounds.getVolume()).toBe(1);
    sounds.setVolume(-1);
    expect(sounds.getVolume()).toBe(0);
  });
});
