import { describe, expect, it } from 'vitest';
import { conceptOf, pageCount, paymentRecord, receiptFileName, totalPaid, transactionId, type PaymentForm } from './receiptRules';

describe('receipt rows', () => {
  it.each([
    ['INV-0042', 'TXN-0042'],
    ['inv-7', 'TXN-7'],
    ['Inv-2024-01', 'TXN-2024-01'],
    ['REC-INV-1', 'REC-INV-1'],
    ['', ''],
  ])('%s is shown as %s', (number, id) => {
    expect(transactionId(number)).toBe(id);
  });

  it.each([
    ['a plan name loses its leading word plan', { planName: 'Plan Pro', note: 'ignored' }, { kind: 'plan', name: 'Pro' }],
    ['in any case, with the blanks after it', { planName: '  PLAN   Empresa Ñandú ', note: null }, { kind: 'plan', name: 'Empresa Ñandú' }],
    ['a name that only begins with the letters keeps them', { planName: 'Planificador', note: null }, { kind: 'plan', name: 'Planificador' }],
    ['a name without the word stays', { planName: 'Business', note: null }, { kind: 'plan', name: 'Business' }],
    ['without a plan, the trimmed note', { planName: null, note: '  Bank transfer March  ' }, { kind: 'note', text: 'Bank transfer March' }],
    ['a blank note is a recorded payment', { planName: null, note: '   ' }, { kind: 'recorded' }],
    ['neither is a recorded payment', { planName: null, note: null }, { kind: 'recorded' }],
  ])('%s', (_case, receipt, concept) => {
    expect(conceptOf(receipt)).toEqual(concept);
  });

  it.each([
    ['a partially paid pending receipt shows what was paid', { amount: 49.9, paidAmount: 20, status: 'pending' as const }, 20],
    ['an unpaid pending receipt shows nothing paid', { amount: 49.9, paidAmount: 0, status: 'pending' as const }, 0],
    ['a receipt marked paid without payments shows its amount', { amount: 49.9, paidAmount: 0, status: 'paid' as const }, 49.9],
    ['a paid receipt shows its payments', { amount: 49.9, paidAmount: 49.9, status: 'paid' as const }, 49.9],
    ['a void receipt shows nothing paid', { amount: 49.9, paidAmount: 0, status: 'void' as const }, 0],
  ])('%s', (_case, receipt, paid) => {
    expect(totalPaid(receipt)).toBe(paid);
  });

  it.each([
    [0, 1],
    [10, 1],
    [11, 2],
    [95, 10],
  ])('%d receipts make %d pages of 10', (total, pages) => {
    expect(pageCount(total, 10)).toBe(pages);
  });

  it.each([
    ['INV-0042', 'r1', 'TXN-0042.pdf'],
    ['', 'r1', 'r1.pdf'],
    [null, null, 'payment-receipt.pdf'],
  ])('a receipt numbered %s (id %s) saves as %s', (number, id, name) => {
    expect(receiptFileName(number, id)).toBe(name);
  });
});

describe('recording a payment', () => {
  const form = (changes: Partial<PaymentForm>): PaymentForm => ({ amount: '', currency: 'USD', periodStart: '', periodEnd: '', note: '', ...changes });

  it.each(['', '0', '-5', 'abc', '   ', 'Infinity'])('the amount %j is refused before sending', (amount) => {
    expect(paymentRecord(form({ amount }))).toBeNull();
  });

  it('sends the amount, the currency trimmed and upper-cased, and leaves out every empty field', () => {
    expect(paymentRecord(form({ amount: '49.90', currency: ' eur ' }))).toEqual({ amount: 49.9, currency: 'EUR' });
    expect(paymentRecord(form({ amount: '10', currency: 'usd', periodStart: '2025-03-01', periodEnd: '2025-03-31', note: '  Transfer  ' }))).toEqual({
      amount: 10,
      currency: 'USD',
      periodStart: '2025-03-01',
      periodEnd: '2025-03-31',
      note: 'Transfer',
    });
  });
});
