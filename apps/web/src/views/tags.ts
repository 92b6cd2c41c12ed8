import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { http, unwrap } from '../core/api/http';
import { workKeys } from '../work/listQuery';
import type { TagSummary } from '../work/records';

export type Tag = TagSummary;

export const tagsKey = ['tags'] as const;

export const tagsApi = {
  list: () => unwrap<Tag[]>(http.get('/tags')),
  create: (body: { name: string; color?: string | null }) => unwrap<Tag>(http.post('/tags', { ...body, name: body.name.trim() })),
  update: (id: string, body: { name: string; color: string | null }) =>
    unwrap<Tag>(http.patch(`/tags/${encodeURIComponent(id)}`, { ...body, name: body.name.trim() })),
  remove: (id: string) => http.delete(`/tags/${encodeURIComponent(id)}`),
};

export function useTags() {
  return useQuery({ queryKey: tagsKey, queryFn: tagsApi.list });
}

/**
 * Tag changes. Task and reminder rows show tag names, so both lists are refreshed with the tags
 * (a renamed or deleted tag must not linger on task rows).
 */
export function useTagMutations() {
  const client = useQueryClient();
  const onSettled = () =>
    Promise.all([tagsKey, workKeys.prefix('reminders'), workKeys.prefix('tasks')].map((queryKey) => client.invalidateQueries({ queryKey })));
  return {
    create: useMutation({ mutationFn: tagsApi.create, onSettled }),
    update: useMutation({ mutationFn: ({ id, ...body }: { id: string; name: string; color: string | null }) => tagsApi.update(id, body), onSettled }),
    remove: useMutation({ mutationFn: tagsApi.remove, onSettled }),
  };
}

/** Whether a typed name is new: no tag has it, ignoring case and surrounding blanks. */
export function isNewTagName(name: string, tags: readonly Tag[]): boolean {
  const wanted = name.trim().toLocaleLowerCase();
  return wanted !== '' && !tags.some((tag) => tag.name.trim().toLocaleLowerCase() === wanted);
}
