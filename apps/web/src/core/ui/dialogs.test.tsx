import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { changeLanguage } from '../i18n';
import { installMatchMedia } from '../theme/test-media';
import { ConfirmDialog } from './ConfirmDialog';
import { DialogShell } from './DialogShell';
import { DialogStackProvider } from './dialog-stack';

beforeEach(async () => {
  await changeLanguage('en');
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

// A dialog under another one is hidden from assistive technology, so look it up regardless.
function dialogNamed(name: string) {
  return screen.getByRole('dialog', { name, hidden: true });
}

// jsdom has no layout: give every dialog a place well inside the 1024 × 768 window.
function placeDialogs() {
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockReturnValue(
    DOMRect.fromRect({ x: 200, y: 100, width: 600, height: 400 }),
  );
}

function drag(handle: Element, dx: number, dy: number) {
  fireEvent.pointerDown(handle, { button: 0, pointerType: 'mouse', clientX: 100, clientY: 100 });
  fireEvent.pointerMove(window, { clientX: 100 + dx, clientY: 100 + dy });
  fireEvent.pointerUp(window, { clientX: 100 + dx, clientY: 100 + dy });
}

function titleBar(dialog: HTMLElement) {
  return within(dialog).getByRole('heading', { hidden: true }).parentElement!;
}

function Stack({ second }: { second: boolean }) {
  return (
    <DialogStackProvider>
      <DialogShell open onClose={() => {}} title="First">
        first
      </DialogShell>
      <DialogShell open={second} onClose={() => {}} title="Second">
        second
      </DialogShell>
    </DialogStackProvider>
  );
}

describe('dialog stack', () => {
  it('lets only the top-most dialog be dragged', () => {
    installMatchMedia({}, true);
    placeDialogs();
    const { rerender } = render(<Stack second />);

    drag(titleBar(dialogNamed('First')), 40, 30);
    expect(dialogNamed('First').style.transform).toBe('');

    drag(titleBar(dialogNamed('Second')), 40, 30);
    expect(dialogNamed('Second').style.transform).toBe('translate(40px, 30px)');

    rerender(<Stack second={false} />);
    drag(titleBar(dialogNamed('First')), -20, 10);
    expect(dialogNamed('First').style.transform).toBe('translate(-20px, 10px)');
  });

  it.each([
    ['a touch-only device', { '(pointer: fine)': false }, 'mouse'],
    ['a narrow window', { '(min-width:900px)': false }, 'mouse'],
    ['a touch press', {}, 'touch'],
  ])('does not drag on %s', (_case, media, pointerType) => {
    installMatchMedia(media, true);
    render(
      <DialogShell open onClose={() => {}} title="Alone">
        body
      </DialogShell>,
    );
    const dialog = dialogNamed('Alone');
    fireEvent.pointerDown(titleBar(dialog), { button: 0, pointerType, clientX: 0, clientY: 0 });
    fireEvent.pointerMove(window, { clientX: 50, clientY: 50 });
    expect(dialog.style.transform).toBe('');
  });

  it('keeps part of the dialog inside the window', () => {
    installMatchMedia({}, true);
    placeDialogs();
    render(
      <DialogShell open onClose={() => {}} title="Movable">
        body
      </DialogShell>,
    );
    drag(titleBar(dialogNamed('Movable')), -2000, -2000);
    // The right edge (800) may come to 64 px from the left; the top stays at the window's top.
    expect(dialogNamed('Movable').style.transform).toBe('translate(-736px, -100px)');
  });

  it('does not start a drag on a title-bar button and resets the position on close', () => {
    installMatchMedia({}, true);
    placeDialogs();
    const view = (open: boolean) => (
      <DialogShell open={open} onClose={() => {}} title="Movable">
        body
      </DialogShell>
    );
    const { rerender } = render(view(true));
    drag(within(dialogNamed('Movable')).getByRole('button', { name: 'Close' }), 30, 30);
    expect(dialogNamed('Movable').style.transform).toBe('');

    drag(titleBar(dialogNamed('Movable')), 30, 30);
    expect(dialogNamed('Movable').style.transform).toBe('translate(30px, 30px)');
    rerender(view(false));
    rerender(view(true));
    expect(dialogNamed('Movable').style.transform).toBe('');
  });

  it('ends a drag when the window loses focus', () => {
    installMatchMedia({}, true);
    placeDialogs();
    render(
      <DialogShell open onClose={() => {}} title="Movable">
        body
      </DialogShell>,
    );
    const dialog = dialogNamed('Movable');
    fireEvent.pointerDown(titleBar(dialog), { button: 0, pointerType: 'mouse', clientX: 0, clientY: 0 });
    fireEvent.pointerMove(window, { clientX: 10, clientY: 10 });
    fireEvent.blur(window);
    fireEvent.pointerMove(window, { clientX: 90, clientY: 90 });
    expect(dialog.style.transform).toBe('translate(10px, 10px)');
  });
});

describe('dialog shell', () => {
  it('submits as a form on Enter in a field', async () => {
    const submit = vi.fn();
    render(
      <DialogShell open onClose={() => {}} title="Rename" onSubmit={submit}>
        <input aria-label="Name" />
      </DialogShell>,
    );
    await userEvent.type(screen.getByRole('textbox', { name: 'Name' }), 'Plan{Enter}');
    expect(submit).toHaveBeenCalledTimes(1);
  });

  it('cannot be closed while busy', async () => {
    const close = vi.fn();
    render(
      <DialogShell open onClose={close} title="Saving" busy>
        body
      </DialogShell>,
    );
    expect(screen.getByRole('button', { name: 'Close' })).toBeDisabled();
    await userEvent.keyboard('{Escape}');
    expect(close).not.toHaveBeenCalled();
  });
});

function deferred() {
  let reject!: (reason: unknown) => void;
  let resolve!: () => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe('confirmation dialog', () => {
  const renderConfirm = (props: Partial<Parameters<typeof ConfirmDialog>[0]> = {}) => {
    const handlers = { onConfirm: vi.fn(), onClose: vi.fn() };
    render(<ConfirmDialog open title="Delete view" message="This cannot be undone." {...handlers} {...props} />);
    return handlers;
  };

  it('offers the default labels and is described by its message', () => {
    renderConfirm();
    const dialog = screen.getByRole('alertdialog', { name: 'Delete view' });
    expect(dialog).toHaveAccessibleDescription('This cannot be undone.');
    expect(within(dialog).getByRole('button', { name: 'Cancel' })).toBeInTheDocument();
    expect(within(dialog).getByRole('button', { name: 'Confirm' })).toBeInTheDocument();
  });

  it('confirms with Enter when the action is not destructive', async () => {
    const { onConfirm, onClose } = renderConfirm({ confirmLabel: 'Publish' });
    expect(screen.getByRole('button', { name: 'Publish' })).toHaveFocus();
    await userEvent.keyboard('{Enter}');
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onClose).not.toHaveBeenCalled();
  });

  it('starts on Cancel for a destructive action, so Enter cancels', async () => {
    const { onConfirm, onClose } = renderConfirm({ color: 'error', confirmLabel: 'Delete' });
    expect(screen.getByRole('button', { name: 'Cancel' })).toHaveFocus();
    await userEvent.keyboard('{Enter}');
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it('cancels with Escape', async () => {
    const { onClose } = renderConfirm();
    await userEvent.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('is busy while the action runs and stays open with its buttons enabled again after a failure', async () => {
    const action = deferred();
    const { onClose } = renderConfirm({ onConfirm: vi.fn(() => action.promise), confirmLabel: 'Delete' });
    await userEvent.click(screen.getByRole('button', { name: 'Delete' }));
    const buttons = [screen.getByRole('button', { name: 'Cancel' }), screen.getByRole('button', { name: 'Delete' })];
    buttons.forEach((button) => expect(button).toBeDisabled());
    expect(screen.getByRole('progressbar')).toBeInTheDocument();
    await userEvent.keyboard('{Escape}');
    expect(onClose).not.toHaveBeenCalled();

    await act(async () => action.reject(new Error('server said no')));
    buttons.forEach((button) => expect(button).toBeEnabled());
    expect(screen.getByRole('alertdialog')).toBeInTheDocument();
    expect(screen.queryByRole('progressbar')).not.toBeInTheDocument();
  });

  it('runs the action once however often it is pressed while busy', async () => {
    const action = deferred();
    const onConfirm = vi.fn(() => action.promise);
    renderConfirm({ onConfirm, confirmLabel: 'Delete' });
    const button = screen.getByRole('button', { name: 'Delete' });
    fireEvent.click(button);
    fireEvent.click(button);
    fireEvent.submit(button.closest('form')!);
    expect(onConfirm).toHaveBeenCalledTimes(1);
    await act(async () => action.resolve());
  });

  it('is busy while the caller reports its request as running', () => {
    renderConfirm({ busy: true });
    expect(screen.getByRole('button', { name: 'Confirm' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Cancel' })).toBeDisabled();
  });
});
