import { QueryClientProvider } from '@tanstack/react-query';
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { changeLanguage } from '../../core/i18n';
import { createQueryClient } from '../../core/query/queryClient';
import { SpaceChip } from '../spaces/SpaceFields';
import { spacesKey } from '../spaces/spaces';
import { teamsKey } from '../teams/teams';
import { directoryKey } from './directory';
import { MemberPicker } from './MemberPicker';
import type { Member } from './records';

const member = (publicId: string, name: string): Member => ({ publicId, name, email: `${publicId}@example.com`, avatarUrl: null });
const directory = [member('u1', 'Ana Ruiz'), member('u2', 'Ben Ortiz'), member('u3', 'Cora Vidal')];

function withCache(children: ReactNode) {
  const client = createQueryClient();
  client.setQueryData(directoryKey, directory);
  client.setQueryData(teamsKey, [{ publicId: 't1', name: 'Ops', description: null, color: null, members: [directory[2]], memberCount: 1 }]);
  client.setQueryData(spacesKey, [{ publicId: 'g1', name: 'Sales', description: null, color: null, defaultViewType: 'list' }]);
  return <QueryClientProvider client={client}>{children}</QueryClientProvider>;
}

beforeEach(async () => {
  await changeLanguage('en');
});
afterEach(cleanup);

// The first render of the pop-up list is slow on a loaded machine.
describe('member picker', { timeout: 20_000 }, () => {
  it('lists the team members first under their heading, then the others', async () => {
    render(withCache(<MemberPicker value={null} onChange={vi.fn()} teamId="t1" />));
    await userEvent.click(screen.getByRole('combobox', { name: 'Assignee' }));
    const list = screen.getByRole('listbox');
    expect(within(list).getAllByRole('option').map((option) => option.textContent)).toEqual([
      'CVCora Vidalu3@example.com',
      'ARAna Ruizu1@example.com',
      'BOBen Ortizu2@example.com',
    ]);
    expect(list.textContent).toMatch(/^Team members.*Other members/);
  });

  it('filters by name and answers the chosen id', async () => {
    const onChange = vi.fn();
    render(withCache(<MemberPicker value={null} onChange={onChange} />));
    await userEvent.type(screen.getByRole('combobox', { name: 'Assignee' }), 'ben');
    const options = screen.getAllByRole('option');
    expect(options).toHaveLength(1);
    expect(screen.getByRole('listbox').textContent).not.toMatch(/members/i);
    await userEvent.click(options[0]!);
    expect(onChange).toHaveBeenCalledWith('u2');
  });

  it('says so when nobody matches', async () => {
    render(withCache(<MemberPicker value={null} onChange={vi.fn()} />));
    await userEvent.type(screen.getByRole('combobox'), 'zzz');
    expect(screen.getByText('No members.')).toBeInTheDocument();
  });
});

describe('space chip', () => {
  it.each([
    ['a listed space', 'g1', 'Sales'],
    ['a space no longer listed', 'gone', null],
    ['no space', null, null],
  ])('%s', (_name, groupId, shown) => {
    const { container } = render(withCache(<SpaceChip groupId={groupId} />));
    expect(container.textContent || null).toBe(shown);
  });
});
