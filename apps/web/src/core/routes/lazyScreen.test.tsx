import { Suspense, useEffect, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { lazyPart, useSettledLoads } from './lazyScreen';

/** Holds the main thread for a while, as a heavy screen does on a busy machine. */
function busy(ms: number): void {
  const end = performance.now() + ms;
  while (performance.now() < end) {
    // spin
  }
}

/** An update every few milliseconds, as a clock or a countdown makes on a slow machine. */
function Ticker() {
  const [tick, setTick] = useState(0);
  useEffect(() => {
    const timer = setInterval(() => setTick((value) => value + 1), 4);
    return () => clearInterval(timer);
  }, []);
  return <span data-tick={tick} />;
}

function HeavyPart() {
  busy(5);
  return <p>loaded</p>;
}
function HeavyScreen() {
  return (
    <>
      {Array.from({ length: 6 }, (_unused, index) => (
        <HeavyPart key={index} />
      ))}
    </>
  );
}

type LazyScreen = ReturnType<typeof lazyPart<typeof HeavyScreen>>;

/** Renders a lazy part as the dialogs and routes do: the element is made by the component that follows the loads. */
function Following({ Screen }: { Screen: LazyScreen }) {
  useSettledLoads();
  return (
    <Suspense fallback={<p>loading</p>}>
      <Screen />
    </Suspense>
  );
}
describe('lazy parts', () => {
  let container: HTMLDivElement;
  const roots: Root[] = [];
  beforeEach(() => {
    // Real scheduling, as in a browser: under act() React would finish every render at once.
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = false;
    container = document.createElement('div');
    document.body.append(container);
  });
  afterEach(() => {
    for (const root of roots.splice(0)) root.unmount();
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
    container.remove();
  });

  it('shows a loaded part although other updates never stop', async () => {
    let resolve!: () => void;
    const Lazy = lazyPart(() => new Promise<{ default: typeof HeavyScreen }>((done) => (resolve = () => done({ default: HeavyScreen }))));
    const root = createRoot(container);
    roots.push(root);
    root.render(
      <>
        <Ticker />
        <Following Screen={Lazy} />
      </>,
    );
    await expect.poll(() => container.textContent).toBe('loading');
    resolve();
    await expect.poll(() => container.querySelectorAll('p').length, { timeout: 3000 }).toBe(6);
  });

  it('announces a failed load too, so an error boundary takes over at once', async () => {
    const seen: number[] = [];
    function Count() {
      seen.push(useSettledLoads());
      return null;
    }
    let reject!: () => void;
    const Lazy = lazyPart(() => new Promise<{ default: typeof HeavyScreen }>((_done, fail) => (reject = () => fail(new Error('offline')))));
    const root = createRoot(container);
    roots.push(root);
    root.render(
      <>
        <Count />
        <Suspense fallback={null}>
          <Lazy />
        </Suspense>
      </>,
    );
    await expect.poll(() => seen.length).toBeGreaterThan(0);
    const before = seen.at(-1)!;
    reject();
    await expect.poll(() => seen.at(-1)).toBe(before + 1);
  });
});
