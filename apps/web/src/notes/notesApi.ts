import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useMemo } from 'react';
import { http, unwrap } from '../core/api/http';
import type { UploadRef } from '../attachments/uploadPipeline';
import { workKeys } from '../work/listQuery';

/** What a note hangs from: a task, a reminder or a task's assignment. */
export type NoteOwnerKind = 'task' | 'reminder' | 'task_assignment';

export interface Attachment {
  publicId: string;
  filename: string;
  contentType: string;
  sizeBytes: number;
}

export interface Note {
  publicId: string;
  body: string;
  attachments: Attachment[];
  /** Null for a note the system wrote. */
  authorName: string | null;
  authorPublicId: string | null;
  createdAt: string;
  source?: string;
}

export type Disposition = 'inline' | 'attachment';

const SEGMENTS: Record<NoteOwnerKind, string> = { task: 'tasks', task_assignment: 'assignments', reminder: 'reminders' };

export const notesKey = (kind: NoteOwnerKind, ownerId: string) => ['notes', kind, ownerId] as const;

export function notesApi(kind: NoteOwnerKind, ownerId: string) {
  const base = `/${SEGMENTS[kind]}/${encodeURIComponent(ownerId)}/notes`;
  const note = (id: string) => `${base}/${encodeURIComponent(id)}`;
  return {
    list: (signal?: AbortSignal) => unwrap<Note[]>(http.get(base, { signal })),
    create: (body: string, attachments: UploadRef[]) => http.post(base, attachments.length > 0 ? { body, attachments } : { body }),
    update: (id: string, body: string) => http.patch(note(id), { body }),
    addAttachments: (id: string, attachments: UploadRef[]) => http.post(`${note(id)}/attachments`, { attachments }),
    removeAttachment: (id: string, attachmentId: string) => unwrap<Note>(http.delete(`${note(id)}/attachments/${encodeURIComponent(attachmentId)}`)),
    remove: (id: string) => http.delete(note(id)),
    presign: (file: { filename: string; contentType: string; sizeBytes: number }) => unwrap<{ uploadUrl: string; key: string }>(http.post(`${base}/attachments/presign`, file)),
    downloadUrl: async (attachmentId: string, disposition?: Disposition) =>
      (await unwrap<{ downloadUrl: string }>(http.get(`${base}/attachments/${encodeURIComponent(attachmentId)}/download`, { params: disposition ? { disposition } : {} }))).downloadUrl,
  };
}

export type NotesApi = ReturnType<typeof notesApi>;

/** The notes of one owner with every change to them; a task's rows count its files, so they refresh too. */
export function useNotes(kind: NoteOwnerKind, ownerId: string | null) {
  const client = useQueryClient();
  const api = useMemo(() => notesApi(kind, ownerId ?? ''), [kind, ownerId]);
  const notes = useQuery({
    queryKey: notesKey(kind, ownerId ?? ''),
    queryFn: ({ signal }) => api.list(signal),
    enabled: Boolean(ownerId),
  });
  const refresh = () =>
    Promise.all([
      client.invalidateQueries({ queryKey: notesKey(kind, ownerId ?? '') }),
      kind === 'task' ? client.invalidateQueries({ queryKey: workKeys.prefix('tasks') }) : null,
    ]);
  const changed = { onSuccess: refresh };
  return {
    api,
    notes,
    create: useMutation({ mutationFn: ({ body, attachments }: { body: string; attachments: UploadRef[] }) => api.create(body, attachments), ...changed }),
    update: useMutation({ mutationFn: ({ id, body }: { id: string; body: string }) => api.update(id, body), ...changed }),
    addAttachments: useMutation({ mutationFn: ({ id, attachments }: { id: string; attachments: UploadRef[] }) => api.addAttachments(id, attachments), ...changed }),
    removeAttachment: useMutation({ mutationFn: ({ id, attachmentId }: { id: string; attachmentId: string }) => api.removeAttachment(id, attachmentId), ...changed }),
    remove: useMutation({ mutationFn: (id: string) => api.remove(id), ...changed }),
  };
}
