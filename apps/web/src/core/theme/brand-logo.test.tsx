import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { changeLanguage } from '../i18n';
import { BrandLogo } from './BrandLogo';
import { useColorMode } from './color-mode';

beforeEach(async () => {
  await changeLanguage('en');
  useColorMode.setState({ mode: 'light', themeId: 'default', systemDark: false });
});
afterEach(cleanup);

const mark = (container: HTMLElement) => container.querySelector('img')!;

describe('brand logo', () => {
  it('shows the mark at the requested height and the word with its accent on the last four letters', () => {
    const { container } = render(<BrandLogo height={59} tagline="Work, on time" />);
    expect(mark(container)).toHaveAttribute('src', '/brand/mark.png');
    expect([mark(container).getAttribute('height'), mark(container).getAttribute('width')]).toEqual(['59', '52']);
    expect(screen.getByText('DELL').parentElement).toHaveTextContent(/^VORANDELL$/);
    expect(screen.getByText('Work, on time')).toBeInTheDocument();
  });

  it('names the mark when it stands alone', () => {
    render(<BrandLogo markOnly />);
    expect(screen.getByRole('img', { name: 'VORANDELL Platform' })).toBeInTheDocument();
  });

  it.each([
    ['light', 'auto', false, false],
    ['dark', 'auto', false, true],
    ['light', 'dark', false, true],
    ['dark', 'light', false, false],
    ['dark', 'dark', true, false],
  ] as const)('in %s mode on a %s surface (coloured mark %s) is a white silhouette: %s', (mode, variant, coloredMark, silhouette) => {
    useColorMode.setState({ mode });
    const { container } = render(<BrandLogo variant={variant} coloredMark={coloredMark} />);
    const filter = getComputedStyle(mark(container)).filter;
    expect(filter.includes('invert(1)')).toBe(silhouette);
  });
});
