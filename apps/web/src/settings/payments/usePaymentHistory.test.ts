import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { paymentsApi, type Receipt, type ReceiptPage } from './paymentsApi';
import { usePaymentHistory } from './usePaymentHistory';

vi.mock('./paymentsApi', async (original) => ({
  ...(await original<typeof import('./paymentsApi')>()),
  paymentsApi: { list: vi.fn() },
}));

const list = vi.mocked(paymentsApi.list);

function deferred() {
  let settle!: { resolve(page: ReceiptPage): void; reject(error: unknown): void };
  const promise = new Promise<ReceiptPage>((resolve, reject) => (settle = { resolve, reject }));
  return { promise, ...settle };
}

const receipt = (number: string) => ({ publicId: number, number }) as Receipt;
const pageOf = (page: number, ...numbers: string[]): ReceiptPage => ({ items: numbers.map(receipt), total: 25, page, pageSize: 10 });

describe('the payment history', () => {
  beforeEach(() => list.mockReset());

  it('shows the page asked for last even when an older answer arrives after it', async () => {
    const first = deferred();
    const second = deferred();
    const third = deferred();
    list.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise).mockReturnValueOnce(third.promise);
    const { result } = renderHook(() => usePaymentHistory());
    expect(list).toHaveBeenLastCalledWith(1);

    act(() => void result.current.load(2));
    act(() => void result.current.load(3));
    await act(async () => third.resolve(pageOf(3, 'INV-0021')));
    await act(async () => second.resolve(pageOf(2, 'INV-0011')));
    await act(async () => first.resolve(pageOf(1, 'INV-0001')));

    expect(result.current.history).toMatchObject({ page: 3, loading: false, loaded: true, rows: [{ number: 'INV-0021' }] });
  });

  it('keeps the rows after a failed load and retries the page that failed', async () => {
    list.mockResolvedValueOnce(pageOf(1, 'INV-0001'));
    const { result } = renderHook(() => usePaymentHistory());
    await waitFor(() => expect(result.current.history.loaded).toBe(true));

    list.mockRejectedValueOnce(new Error('offline'));
    await act(() => result.current.load(2));
    expect(result.current.history).toMatchObject({ error: true, loading: false, page: 2, rows: [{ number: 'INV-0001' }] });

    list.mockResolvedValueOnce(pageOf(2, 'INV-0011'));
    await act(() => result.current.reload());
    expect(list).toHaveBeenLastCalledWith(2);
    expect(result.current.history).toMatchObject({ error: false, page: 2, rows: [{ number: 'INV-0011' }] });
  });
});
