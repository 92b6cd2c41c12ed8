import { startTransition, useEffect, useState } from 'react';

/**
 * One clock for every relative label and day boundary on screen: it ticks at each full minute
 * (and when the window comes back, since background timers are throttled), so "5m" becomes "4m"
 * and "today" becomes "yesterday" at midnight without asking the server again.
 */
const listeners = new Set<() => void>();
let minute = currentMinute();
let timer: ReturnType<typeof setTimeout> | null = null;

function currentMinute(): number {
  return Math.floor(Date.now() / 60_000) * 60_000;
}

function tick(): void {
  const now = currentMinute();
  if (now !== minute) {
    minute = now;
    listeners.forEach((listener) => listener());
  }
  schedule();
}

function schedule(): void {
  if (timer !== null) clearTimeout(timer);
  timer = listeners.size > 0 ? setTimeout(tick, 60_000 - (Date.now() % 60_000) + 50) : null;
}

const onVisible = () => {
  if (document.visibilityState === 'visible') tick();
};

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  if (listeners.size === 1) {
    minute = currentMinute();
    schedule();
    document.addEventListener('visibilitychange', onVisible);
  }
  return () => {
    listeners.delete(listener);
    if (listeners.size === 0) {
      schedule();
      document.removeEventListener('visibilitychange', onVisible);
    }
  };
}

/**
 * The current time, rounded down to the minute; re-renders the caller once a minute. A new minute
 * is a transition: a whole screen drawn again for it yields to typing and clicks meanwhile.
 */
export function useMinuteTick(): number {
  const [now, setNow] = useState(() => (listeners.size > 0 ? minute : currentMinute()));
  useEffect(() => {
    const unsubscribe = subscribe(() => startTransition(() => setNow(minute)));
    // A minute may have turned between the first render and this subscription.
    setNow(minute);
    return unsubscribe;
  }, []);
  return now;
}
