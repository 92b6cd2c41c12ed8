import { act, render, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { useMinuteTick } from './minuteTick';

afterEach(() => vi.useRealTimers());

function Clock({ label }: { label: string }) {
  return <p>{`${label} ${new Date(useMinuteTick()).toISOString().slice(11, 16)}`}</p>;
}

it('moves every clock on screen to the next minute together, and again when a window comes back', async () => {
  vi.useFakeTimers({ now: Date.UTC(2027, 2, 28, 0, 58, 30) });
  render(
    <>
      <Clock label="list" />
      <Clock label="header" />
    </>,
  );
  expect(screen.getByText('list 00:58')).toBeInTheDocument();
  await act(async () => void (await vi.advanceTimersByTimeAsync(30_100)));
  expect([screen.getByText(/^list/).textContent, screen.getByText(/^header/).textContent]).toEqual(['list 00:59', 'header 00:59']);

  // Background timers are throttled: the clock catches up when the page is shown again.
  vi.setSystemTime(Date.UTC(2027, 2, 28, 1, 4, 10));
  await act(async () => void document.dispatchEvent(new Event('visibilitychange')));
  expect(screen.getByText('list 01:04')).toBeInTheDocument();
});
