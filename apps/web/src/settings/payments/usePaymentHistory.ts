import { useCallback, useEffect, useRef, useState } from 'react';
import { PAGE_SIZE, paymentsApi, type Receipt } from './paymentsApi';

export interface PaymentHistory {
  rows: Receipt[];
  total: number;
  /** The page asked for last, from 1. */
  page: number;
  pageSize: number;
  loading: boolean;
  loaded: boolean;
  error: boolean;
}

const EMPTY: PaymentHistory = { rows: [], total: 0, page: 1, pageSize: PAGE_SIZE, loading: false, loaded: false, error: false };

/**
 * The receipts, a page at a time. Loads may overlap (a refresh during a page change, quick page
 * clicks); each takes a ticket and only the newest one's answer is shown, so the page on screen is
 * always the one asked for last. The rows stay while the next page loads or when a load fails.
 */
export function usePaymentHistory() {
  const [history, setHistory] = useState<PaymentHistory>(EMPTY);
  const latest = useRef(0);
  const askedPage = useRef(1);

  const load = useCallback(async (page: number) => {
    const ticket = ++latest.current;
    askedPage.current = page;
    setHistory((before) => ({ ...before, page, loading: true, error: false }));
    try {
      const answer = await paymentsApi.list(page);
      if (ticket !== latest.current) return;
      setHistory({ rows: answer.items, total: answer.total, page: answer.page, pageSize: answer.pageSize, loading: false, loaded: true, error: false });
    } catch {
      if (ticket !== latest.current) return;
      setHistory((before) => ({ ...before, loading: false, error: true }));
    }
  }, []);
  const reload = useCallback(() => load(askedPage.current), [load]);

  useEffect(() => {
    void load(1);
    // Leaving the section forgets the pages; an answer still on its way is dropped.
    return () => {
      latest.current += 1;
    };
  }, [load]);

  return { history, load, reload };
}
