import type { PaymentRecord, Receipt } from './paymentsApi';

/** The id a receipt is known by in the history and in file names: its number with "TXN-" for "INV-". */
export function transactionId(number: string | null | undefined): string {
  return (number ?? '').replace(/^INV-/i, 'TXN-');
}

/** What a receipt was for, before it is put into words of the interface language. */
export type Concept = { kind: 'plan'; name: string } | { kind: 'note'; text: string } | { kind: 'recorded' };

/**
 * A plan receipt names the plan without a leading word "plan" (the sentence around it says plan
 * already); the word must stand alone, so "Planificador" keeps its name.
 */
export function conceptOf(receipt: Pick<Receipt, 'planName' | 'note'>): Concept {
  if (receipt.planName) return { kind: 'plan', name: receipt.planName.trim().replace(/^plan(?:\s+|$)/i, '').trim() };
  const note = receipt.note?.trim();
  return note ? { kind: 'note', text: note } : { kind: 'recorded' };
}

/** What has been paid: the payments so far, all of a receipt marked paid without them, else nothing. */
export function totalPaid(receipt: Pick<Receipt, 'paidAmount' | 'amount' | 'status'>): number {
  if (receipt.paidAmount > 0) return receipt.paidAmount;
  return receipt.status === 'paid' ? receipt.amount : 0;
}

export function pageCount(total: number, pageSize: number): number {
  return Math.max(1, Math.ceil(total / pageSize));
}

/** The saved document's name: the transaction id, else the receipt id. */
export function receiptFileName(number: string | null | undefined, publicId: string | null | undefined): string {
  return `${transactionId(number) || publicId || 'payment-receipt'}.pdf`;
}

export interface PaymentForm {
  amount: string;
  currency: string;
  periodStart: string;
  periodEnd: string;
  note: string;
}

/** The request for a typed payment, or null when the amount is no positive number (nothing is sent then). */
export function paymentRecord(form: PaymentForm): PaymentRecord | null {
  const amount = form.amount.trim() === '' ? NaN : Number(form.amount);
  if (!Number.isFinite(amount) || amount <= 0) return null;
  const currency = form.currency.trim().toUpperCase();
  const note = form.note.trim();
  return {
    amount,
    ...(currency && { currency }),
    ...(form.periodStart && { periodStart: form.periodStart }),
    ...(form.periodEnd && { periodEnd: form.periodEnd }),
    ...(note && { note }),
  };
}
