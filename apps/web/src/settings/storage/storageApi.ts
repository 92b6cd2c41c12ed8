import { http, unwrap } from '../../core/api/http';

export const ENTITY_TYPES = ['task', 'reminder', 'task_assignment', 'task_checklist_item'] as const;
export type StoredEntityType = (typeof ENTITY_TYPES)[number];

export interface StorageSummary {
  usedBytes: number;
  /** Negative means unlimited; 0 is a limit of nothing. */
  effectiveMb: number;
  baseMb: number;
  addonMb: number;
  attachmentCount: number;
  breakdown: { entityType: StoredEntityType; bytes: number; count: number }[];
}

export interface StoredFile {
  publicId: string;
  filename: string;
  contentType: string;
  sizeBytes: number;
  createdAt: string;
  entityType: StoredEntityType;
  entityPublicId: string;
  entityLabel: string | null;
}

export type FileSort = 'size' | 'date' | 'name';
export type SortOrder = 'desc' | 'asc';

export interface FileQuery {
  page: number;
  limit: number;
  entityType: StoredEntityType | null;
  search: string;
  sort: FileSort;
  order: SortOrder;
}

export const storageKeys = {
  all: ['storage'] as const,
  summary: ['storage', 'summary'] as const,
  files: (query: FileQuery) => ['storage', 'attachments', query] as const,
};

export const storageApi = {
  summary: () => unwrap<StorageSummary>(http.get('/me/storage')),
  files: ({ page, limit, entityType, search, sort, order }: FileQuery, signal?: AbortSignal) =>
    unwrap<{ items: StoredFile[]; totalItems: number }>(
      http.get('/me/storage/attachments', {
        params: { page, limit, sort, order, ...(entityType && { entityType }), ...(search.trim() && { search: search.trim() }) },
        signal,
      }),
    ),
  purge: (attachmentIds: string[]) => unwrap<{ deleted: number; freedBytes: number }>(http.post('/me/storage/purge', { attachmentIds })),
  reconcile: () => unwrap<{ storageBytes: number }>(http.post('/me/storage/reconcile', {})),
  cleanupOrphans: () => unwrap<{ deleted: number; bytesFreed: number }>(http.post('/me/storage/cleanup-orphans', { olderThanHours: 24 })),
};
