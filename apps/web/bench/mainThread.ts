import type { Page } from '@playwright/test';

/** What the page's init script records: long tasks, and frame times for the gaps under 50 ms. */
export interface MainThreadRecord {
  tasks: { start: number; duration: number }[];
  frames: number[];
}

declare global {
  interface Window {
    __mainThread?: MainThreadRecord;
  }
}

/** An init script (it runs in the page, so it is self-contained): records the main thread's long tasks and frames. */
export function watchMainThread() {
  const record: MainThreadRecord = { tasks: [], frames: [] };
  window.__mainThread = record;
  new PerformanceObserver((list) => list.getEntries().forEach((entry) => record.tasks.push({ start: entry.startTime, duration: entry.duration }))).observe({ type: 'longtask', buffered: true });
  const frame = (time: number) => {
    record.frames.push(time);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

export const pageNow = (page: Page) => page.evaluate(() => performance.now());

/** The longest task in [from, to]: a reported long task, else the longest gap between frames (under 50 ms). */
export async function longestTask(page: Page, from: number, to: number): Promise<number> {
  return page.evaluate(
    ([start, end]) => {
      const record = window.__mainThread!;
      const tasks = record.tasks.filter((task) => task.start + task.duration >= start && task.start <= end).map((task) => task.duration);
      if (tasks.length > 0) return Math.max(...tasks);
      const frames = record.frames.filter((time) => time >= start && time <= end);
      return frames.slice(1).reduce((most, time, index) => Math.max(most, time - frames[index]!), 0);
    },
    [from, to] as const,
  );
}
