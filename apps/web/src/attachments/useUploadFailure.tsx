import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { QuotaDialog } from './QuotaDialog';
import { describeUploadFailure, type QuotaDetails } from './uploadPipeline';

/**
 * Turns a failed upload or registration into what the user sees: the out-of-storage dialog, or a
 * message for the caller's error line.
 */
export function useUploadFailure() {
  const { t } = useTranslation();
  const [quota, setQuota] = useState<{ details: QuotaDetails | null } | null>(null);
  const show = useCallback(
    (error: unknown): string | null => {
      const failure = describeUploadFailure(error, t('common.error'));
      if (failure.kind === 'quota') {
        setQuota({ details: failure.details });
        return null;
      }
      return failure.kind === 'message' ? t(failure.key, failure.params) : failure.text;
    },
    [t],
  );
  const dialog = <QuotaDialog open={quota !== null} details={quota?.details ?? null} onClose={() => setQuota(null)} />;
  return { show, dialog };
}
