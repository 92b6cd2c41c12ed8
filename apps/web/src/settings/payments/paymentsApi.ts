import { http, unwrap } from '../../core/api/http';

export type ReceiptStatus = 'pending' | 'paid' | 'void';

export interface ReceiptLine {
  description: string;
  quantity: number;
  unitAmount: number;
  amount: number;
}

export interface Receipt {
  publicId: string;
  number: string;
  planName: string | null;
  note: string | null;
  amount: number;
  paidAmount: number;
  currency: string;
  status: ReceiptStatus;
  issuedAt: string | null;
  periodStart?: string | null;
  periodEnd?: string | null;
  lines?: ReceiptLine[];
}

export interface ReceiptPage {
  items: Receipt[];
  total: number;
  page: number;
  pageSize: number;
}

export interface PaymentRecord {
  amount: number;
  currency?: string;
  periodStart?: string;
  periodEnd?: string;
  note?: string;
}

export const PAGE_SIZE = 10;

/** Receipts as the subscription's caches know them; the history itself is held by its section. */
export const receiptKeys = {
  invoices: ['invoices'] as const,
};

const receiptPath = (publicId: string) => `/me/subscription/invoices/${encodeURIComponent(publicId)}`;

export const paymentsApi = {
  /** `page` counts from 1. */
  list: (page: number) => unwrap<ReceiptPage>(http.get('/me/subscription/invoices', { params: { page, pageSize: PAGE_SIZE } })),
  receipt: (publicId: string) => unwrap<Receipt>(http.get(receiptPath(publicId))),
  /** The receipt's PDF as the service renders it. */
  document: async (publicId: string) =>
    (await http.get<Blob>(`${receiptPath(publicId)}/pdf`, { responseType: 'blob', headers: { Accept: 'application/pdf' } })).data,
  /** The key makes a resend (a double click, a retry after a lost answer) return the first receipt instead of a second one. */
  record: (record: PaymentRecord, idempotencyKey: string) =>
    unwrap<Receipt>(http.post('/me/subscription/invoices', record, { headers: { 'Idempotency-Key': idempotencyKey } })),
  markPaid: (publicId: string) => unwrap<Partial<Receipt>>(http.post(`${receiptPath(publicId)}/pay`, {})),
};
