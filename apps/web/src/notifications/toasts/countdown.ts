import { useEffect, useRef } from 'react';

/**
 * Runs out a timed toast: time stands still while `held` (the pointer is over the toast), starts
 * again from the full duration when the toast is pushed anew, and `onExpire` is called once at zero.
 * One timer per stretch of running time and no render per tick; the toast's bar shrinks by a CSS
 * animation paused alongside, since a stack of toasts re-rendering ten times a second kept slower
 * work on the page from ever finishing on a busy machine.
 */
export function useCountdown(duration: number, startedAt: number, held: boolean, onExpire: () => void): void {
  const expire = useRef(onExpire);
  expire.current = onExpire;
  const left = useRef(duration);

  useEffect(() => {
    left.current = duration;
  }, [duration, startedAt]);

  useEffect(() => {
    if (duration <= 0 || held) return;
    const from = Date.now();
    const timer = setTimeout(() => {
      left.current = 0;
      expire.current();
    }, left.current);
    return () => {
      clearTimeout(timer);
      left.current = Math.max(0, left.current - (Date.now() - from));
    };
  }, [duration, held, startedAt]);
}
