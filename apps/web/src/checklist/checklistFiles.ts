import { http, unwrap } from '../core/api/http';
import type { UploadRef } from '../attachments/uploadPipeline';
import type { Disposition } from '../notes/notesApi';

/** The files documenting one checklist item: sent straight to storage, then registered with it. */
export function checklistFilesApi(taskId: string, itemId: string) {
  const base = `/tasks/${encodeURIComponent(taskId)}/checklist/${encodeURIComponent(itemId)}/attachments`;
  return {
    presign: (file: { filename: string; contentType: string; sizeBytes: number }) =>
      unwrap<{ uploadUrl: string; key: string }>(http.post(`${base}/presign`, file)),
    register: (attachments: UploadRef[]) => http.post(base, { attachments }),
    remove: (attachmentId: string) => http.delete(`${base}/${encodeURIComponent(attachmentId)}`),
    downloadUrl: async (attachmentId: string, disposition?: Disposition) =>
      (
        await unwrap<{ downloadUrl: string }>(
          http.get(`${base}/${encodeURIComponent(attachmentId)}/download`, { params: disposition ? { disposition } : {} }),
        )
      ).downloadUrl,
  };
}
