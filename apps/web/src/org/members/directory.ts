import { useQuery } from '@tanstack/react-query';
import { http, unwrap } from '../../core/api/http';
import type { Member } from './records';

export const directoryKey = ['members', 'directory'] as const;

/** People change rarely; the pickers can use a five-minute-old list. */
const DIRECTORY_FRESH_MS = 300_000;

export const directoryApi = {
  list: () => unwrap<Member[]>(http.get('/users/directory')),
};

export function useMemberDirectory() {
  return useQuery({ queryKey: directoryKey, queryFn: directoryApi.list, staleTime: DIRECTORY_FRESH_MS });
}
