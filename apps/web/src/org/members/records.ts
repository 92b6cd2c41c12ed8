/** An entry of the member directory and of a team's members. */
export interface Member {
  publicId: string;
  name: string;
  email: string;
  avatarUrl: string | null;
  /** Presence as the server reports it; read on team members. */
  isOnline?: boolean;
}

export interface MemberGroups {
  /** Null when no team was given: the directory is one list without headings. */
  teamMembers: Member[] | null;
  others: Member[];
}

/** Splits the directory, keeping its order, into the team's members and everybody else. */
export function orderForTeam(directory: readonly Member[], teamMemberIds: readonly string[] | null): MemberGroups {
  if (teamMemberIds === null) return { teamMembers: null, others: [...directory] };
  const inTeam = new Set(teamMemberIds);
  return {
    teamMembers: directory.filter((member) => inTeam.has(member.publicId)),
    others: directory.filter((member) => !inTeam.has(member.publicId)),
  };
}
