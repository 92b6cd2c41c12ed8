import { describe, expect, it } from 'vitest';
import { orderForTeam, type Member } from './records';

const member = (publicId: string): Member => ({ publicId, name: publicId, email: `${publicId}@example.com`, avatarUrl: null });
const directory = ['ana', 'ben', 'cid', 'dee'].map(member);
const ids = (members: Member[] | null) => members?.map((m) => m.publicId) ?? null;

describe('member picker order', () => {
  it.each([
    ['no team: one list without headings', null, null, ['ana', 'ben', 'cid', 'dee']],
    ['a team without members: everybody under the others', [], [], ['ana', 'ben', 'cid', 'dee']],
    ['team members first, each group in directory order', ['dee', 'ben'], ['ben', 'dee'], ['ana', 'cid']],
    ['a team member missing from the directory is not invented', ['zed', 'cid'], ['cid'], ['ana', 'ben', 'dee']],
  ])('%s', (_name, team, first, rest) => {
    const groups = orderForTeam(directory, team);
    expect(ids(groups.teamMembers)).toEqual(first);
    expect(ids(groups.others)).toEqual(rest);
  });
});
