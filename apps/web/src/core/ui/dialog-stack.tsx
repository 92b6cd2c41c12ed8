import { createContext, useCallback, useContext, useEffect, useId, useMemo, useState, type ReactNode } from 'react';

interface DialogStack {
  top: string | null;
  push(id: string): void;
  remove(id: string): void;
}

const DialogStackContext = createContext<DialogStack | null>(null);

/** Keeps the open dialogs in opening order, so that only the top-most one can be dragged. */
export function DialogStackProvider({ children }: { children: ReactNode }) {
  const [ids, setIds] = useState<readonly string[]>([]);
  const push = useCallback((id: string) => setIds((open) => [...open.filter((other) => other !== id), id]), []);
  const remove = useCallback((id: string) => setIds((open) => open.filter((other) => other !== id)), []);
  const stack = useMemo(() => ({ top: ids.at(-1) ?? null, push, remove }), [ids, push, remove]);
  return <DialogStackContext.Provider value={stack}>{children}</DialogStackContext.Provider>;
}

/** Registers an open dialog on the stack and tells whether it is the top-most one. */
export function useDialogStackEntry(open: boolean): boolean {
  const id = useId();
  const stack = useContext(DialogStackContext);
  const push = stack?.push;
  const remove = stack?.remove;
  useEffect(() => {
    if (!open || !push || !remove) return;
    push(id);
    return () => remove(id);
  }, [open, id, push, remove]);
  // Outside a stack a dialog is on its own, hence on top.
  if (!stack) return open;
  return open && stack.top === id;
}
