import { act, cleanup, fireEvent, render as renderBare, screen, waitFor, within } from '@testing-library/react';
import type { ReactElement } from 'react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { changeLanguage } from '../i18n';
import { AppThemeProvider } from '../theme/AppThemeProvider';
import { useColorMode } from '../theme/color-mode';
import { installMatchMedia } from '../theme/test-media';
import { ColorSwatchPicker } from './ColorSwatchPicker';
import { KpiStrip, type KpiCard } from './KpiStrip';
import { PdfPreviewDialog } from './PdfPreviewDialog';
import { railGeometry, ScrollArea } from './ScrollArea';
import { ThemePicker } from './ThemePicker';

const render = (ui: ReactElement) => renderBare(ui, { wrapper: AppThemeProvider });

beforeEach(async () => {
  await changeLanguage('en');
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('scroll rail geometry', () => {
  it.each([
    // client, content, offset → visible, thumb height, thumb top (track = client − 32)
    [200, 200, 0, false, 168, 0],
    [200, 201, 0, false, 167, 0],
    [200, 202, 0, true, 166, 0],
    [200, 600, 0, true, 56, 0],
    [200, 600, 200, true, 56, 56],
    [200, 600, 400, true, 56, 112],
    [200, 20000, 0, true, 28, 0],
    [200, 20000, 19800, true, 28, 140],
    [300, 1000, 123, true, 80, 33],
  ])('%d px showing %d from %d', (client, content, offset, visible, thumbHeight, thumbTop) => {
    expect(railGeometry(client, content, offset)).toMatchObject({ visible, thumbHeight, thumbTop });
  });

  it.each([
    [0, true, false],
    [200, false, false],
    [400, false, true],
  ])('at offset %d the up button is dimmed: %s, the down button: %s', (offset, atStart, atEnd) => {
    expect(railGeometry(200, 600, offset)).toMatchObject({ atStart, atEnd });
  });
});

describe('scroll area', () => {
  function layout(clientHeight: number, scrollHeight: number) {
    vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(clientHeight);
    vi.spyOn(HTMLElement.prototype, 'scrollHeight', 'get').mockReturnValue(scrollHeight);
  }

  it('shows no rail when the content fits', () => {
    layout(200, 200);
    render(<ScrollArea>short</ScrollArea>);
    expect(screen.queryByRole('button', { name: 'Scroll up' })).not.toBeInTheDocument();
  });

  it('shows the rail when the content is taller and pages by 85% of the visible height', async () => {
    layout(200, 600);
    const scrollBy = vi.fn();
    HTMLElement.prototype.scrollBy = scrollBy;
    render(<ScrollArea>long</ScrollArea>);
    await userEvent.click(screen.getByRole('button', { name: 'Scroll down' }));
    await userEvent.click(screen.getByRole('button', { name: 'Scroll up' }));
    expect(scrollBy.mock.calls).toEqual([[{ top: 170, behavior: 'smooth' }], [{ top: -170, behavior: 'smooth' }]]);
  });

  it('scrolls smoothly to the proportional position of a click on the track', () => {
    layout(200, 600);
    const scrollTo = vi.fn();
    HTMLElement.prototype.scrollTo = scrollTo;
    const { container } = render(<ScrollArea>long</ScrollArea>);
    const track = container.querySelector('[data-scroll-thumb]')!.parentElement!;
    vi.spyOn(track, 'getBoundingClientRect').mockReturnValue(DOMRect.fromRect({ x: 0, y: 16, width: 14, height: 168 }));
    fireEvent.pointerDown(track, { clientY: 16 + 126 });
    expect(scrollTo).toHaveBeenCalledWith({ top: 300, behavior: 'smooth' });
  });

  it('measures again when the window is resized', () => {
    layout(200, 200);
    render(<ScrollArea>grows</ScrollArea>);
    layout(200, 900);
    act(() => {
      window.dispatchEvent(new Event('resize'));
    });
    expect(screen.getByRole('button', { name: 'Scroll down' })).toBeInTheDocument();
  });
});

describe('KPI strip', () => {
  const cards: KpiCard[] = [
    { key: 'total', label: 'Total', value: 20, color: 'primary', icon: 'nav.tasks' },
    { key: 'zero', label: 'Blocked', value: 0, color: 'secondary', icon: 'state.info' },
    { key: 'overdue', label: 'Overdue', value: 5, color: 'error', icon: 'lane.overdue', tooltip: 'Past their due date' },
    { key: 'today', label: 'Today', value: 3, color: 'warning', icon: 'lane.today' },
    { key: 'week', label: 'This week', value: 2, color: 'info', icon: 'lane.week' },
    { key: 'done', label: 'Done', value: 4, color: 'success', icon: 'lane.done' },
    { key: 'later', label: 'Later', value: 1, color: 'info', icon: 'lane.later' },
  ];
  const NARROW = '(max-width:599.95px)';

  it('starts collapsed on a narrow window with the total, four other non-zero cards and "+N", and expands and collapses', async () => {
    installMatchMedia({ [NARROW]: true });
    render(<KpiStrip cards={cards} label="Tasks summary" />);
    const bar = screen.getByRole('button', { expanded: false });
    expect(bar).toHaveTextContent(/^20 Total5Overdue3Today2This week4Done\+1$/);

    await userEvent.click(bar);
    expect(screen.getByText('Later')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Collapse' }));
    await waitFor(() => expect(screen.queryByText('Later')).not.toBeInTheDocument());
  });

  it('starts expanded on a wide window', () => {
    installMatchMedia({ [NARROW]: false });
    render(<KpiStrip cards={cards} totalKey="done" label="Tasks summary" />);
    expect(screen.getByText('Blocked')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Collapse' })).toBeInTheDocument();
  });

  it('acts as a radio group when the screen filters by card', async () => {
    installMatchMedia();
    const onSelect = vi.fn();
    render(<KpiStrip cards={cards} selectedKey="overdue" onSelect={onSelect} label="Tasks summary" />);
    const group = screen.getByRole('radiogroup', { name: 'Tasks summary' });
    // The tooltip describes a card without replacing its name.
    const overdue = within(group).getByRole('radio', { name: /^5\s*Overdue$/ });
    expect(overdue).toBeChecked();
    expect(overdue).toHaveAttribute('tabindex', '0');

    await userEvent.click(within(group).getByRole('radio', { name: /Today/ }));
    overdue.focus();
    await userEvent.keyboard('{ArrowLeft}');
    expect(onSelect.mock.calls).toEqual([['today'], ['zero']]);
    expect(within(group).getByRole('radio', { name: /Blocked/ })).toHaveFocus();
  });
});

describe('colour swatch picker', () => {
  it('selects by click, compares colours case-insensitively and selects the focused swatch with Enter or Space', async () => {
    const onChange = vi.fn();
    render(<ColorSwatchPicker value="#E8710A" onChange={onChange} label="Colour" />);
    const swatches = screen.getAllByRole('radio');
    expect(swatches).toHaveLength(9);
    expect(screen.getByRole('radio', { name: 'Mandarin' })).toBeChecked();

    await userEvent.click(screen.getByRole('radio', { name: 'Lavender' }));
    screen.getByRole('radio', { name: 'Mandarin' }).focus();
    await userEvent.keyboard('{ArrowRight}');
    expect(screen.getByRole('radio', { name: 'Soft green' })).toHaveFocus();
    await userEvent.keyboard('{Enter}');
    await userEvent.keyboard('{ArrowRight}{ }');
    expect(onChange.mock.calls).toEqual([['#7c6bd6'], ['#2f9e6f'], ['#3b52c4']]);
  });
});

describe('theme picker', () => {
  beforeEach(() => useColorMode.setState({ mode: 'light', themeId: 'default', systemDark: false }));

  it('sets the client theme when it has no owner', async () => {
    render(<ThemePicker label="Theme" />);
    expect(screen.getByRole('radio', { name: /VORANDELL/ })).toBeChecked();
    await userEvent.click(screen.getByRole('radio', { name: /Mint|Soft green/ }));
    expect(useColorMode.getState().themeId).toBe('mint');
    expect(screen.getByRole('radio', { name: /Soft green/ })).toBeChecked();
  });

  it('reports the choice to the form that owns it', async () => {
    const onChange = vi.fn();
    render(<ThemePicker label="Theme" value="gray" onChange={onChange} />);
    expect(screen.getByRole('radio', { name: /Sober neutral/ })).toBeChecked();
    await userEvent.click(screen.getByRole('radio', { name: /Graphite/ }));
    expect(onChange).toHaveBeenCalledWith('charcoal');
    expect(useColorMode.getState().themeId).toBe('default');
  });
});

describe('PDF preview dialog', () => {
  it('toggles full screen and shows the document', async () => {
    render(<PdfPreviewDialog open onClose={() => {}} title="Report" url="blob:report" />);
    await userEvent.click(screen.getByRole('button', { name: 'Full screen' }));
    expect(screen.getByRole('button', { name: 'Exit full screen' })).toBeInTheDocument();
    expect(screen.getByTitle('Report')).toHaveAttribute('src', 'blob:report');
  });

  it.each([
    [{ loading: true, loadingText: 'Generating…' }, 'status', 'Generating…'],
    [{ error: 'The report failed' }, 'alert', 'The report failed'],
  ])('shows the caller state %o', (props, role, text) => {
    render(<PdfPreviewDialog open onClose={() => {}} title="Report" {...props} />);
    expect(screen.getByRole(role)).toHaveTextContent(text);
  });

  it.each([
    [true, ['blob:report']],
    [false, []],
  ])('releases the temporary address on close only when the caller made one (%s)', (revokeUrl, released) => {
    const revoke = vi.fn();
    vi.stubGlobal('URL', Object.assign(URL, { revokeObjectURL: revoke }));
    const view = (open: boolean) => <PdfPreviewDialog open={open} onClose={() => {}} title="Report" url="blob:report" revokeUrl={revokeUrl} />;
    const { rerender } = render(view(true));
    expect(revoke).not.toHaveBeenCalled();
    rerender(view(false));
    expect(revoke.mock.calls.flat()).toEqual(released);
  });
});

describe('scroll and drag do not leak listeners', () => {
  it('stops following the thumb after release', () => {
    vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(200);
    vi.spyOn(HTMLElement.prototype, 'scrollHeight', 'get').mockReturnValue(600);
    const { container } = render(<ScrollArea>long</ScrollArea>);
    const thumb = container.querySelector('[data-scroll-thumb]')!;
    const viewport = thumb.closest('[data-scroll-rail]')!.previousElementSibling as HTMLElement;
    fireEvent.pointerDown(thumb, { button: 0, clientY: 50, pointerId: 1 });
    fireEvent.pointerMove(thumb, { clientY: 78, pointerId: 1 });
    // 28 px of pointer over a free track of 112 px moves a quarter of the 400 px range.
    expect(viewport.scrollTop).toBe(100);
    fireEvent.pointerUp(thumb, { pointerId: 1 });
    fireEvent.pointerMove(thumb, { clientY: 150, pointerId: 1 });
    expect(viewport.scrollTop).toBe(100);
  });
});
