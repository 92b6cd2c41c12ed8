import { useQuery } from '@tanstack/react-query';
import { http, unwrap } from '../../core/api/http';
import type { Member } from '../members/records';

export interface Team {
  publicId: string;
  name: string;
  description: string | null;
  /** A swatch colour; null shows the theme's primary colour. */
  color: string | null;
  members: Member[];
  memberCount: number;
}

export const teamsKey = ['teams'] as const;

/** Keeps the members' presence current while a screen shows the teams. */
const TEAMS_REFRESH_MS = 60_000;

export const teamsApi = {
  list: () => unwrap<Team[]>(http.get('/teams')),
};

export function useTeams() {
  return useQuery({ queryKey: teamsKey, queryFn: teamsApi.list, refetchInterval: TEAMS_REFRESH_MS });
}
