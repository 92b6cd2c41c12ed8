import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { batchProblem } from './fileRules';

/** Files waiting to be sent, with the check every picked or dropped batch goes through. */
export function usePendingFiles() {
  const { t } = useTranslation();
  const [files, setFiles] = useState<File[]>([]);
  const [problem, setProblem] = useState<string | null>(null);
  /** A picked or dropped batch: all of it, or none of it with the reason. */
  const add = useCallback(
    (batch: File[]) => {
      if (batch.length === 0) return;
      const refused = batchProblem(batch);
      if (refused) {
        setProblem(t(refused.key, refused.params));
        return;
      }
      setProblem(null);
      setFiles((current) => [...current, ...batch]);
    },
    [t],
  );
  /** A recording is the client's own file: it skips the checks for picked files. */
  const addRecording = useCallback((file: File) => setFiles((current) => [...current, file]), []);
  const remove = useCallback((index: number) => setFiles((current) => current.filter((_, at) => at !== index)), []);
  const clear = useCallback(() => {
    setFiles([]);
    setProblem(null);
  }, []);
  return { files, problem, add, addRecording, remove, clear, dismissProblem: () => setProblem(null) };
}
