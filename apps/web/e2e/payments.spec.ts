import { execFileSync } from 'node:child_process';
import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test, type Api, type ApiSession } from './fixtures';

const operator = 'ops@example.com';
const accentedName = 'Logística Ñandú Łódź';

interface Receipt {
  publicId: string;
  number: string;
  amount: number;
  paidAmount: number;
  currency: string;
  status: string;
  periodStart: string | null;
  periodEnd: string | null;
}

async function receipts(api: Api, session: ApiSession): Promise<Receipt[]> {
  const answer = await api.call<{ items: Receipt[] }>('GET', '/me/subscription/invoices?page=1&pageSize=100', { session });
  expect(answer.status).toBe(200);
  return answer.body.data!.items;
}

async function receipt(api: Api, session: ApiSession, publicId: string): Promise<Receipt> {
  const answer = await api.call<Receipt>('GET', `/me/subscription/invoices/${publicId}`, { session });
  expect(answer.status).toBe(200);
  return answer.body.data!;
}

/** The calendar day of an instant in a time zone, as a date field takes it. */
const dayIn = (instant: string, timeZone: string) => new Intl.DateTimeFormat('en-CA', { timeZone, year: 'numeric', month: '2-digit', day: '2-digit' }).format(new Date(instant));

const transactionId = (number: string) => number.replace(/^INV-/i, 'TXN-');

function historyRow(page: Page, number: string) {
  return page.getByRole('row').filter({ hasText: transactionId(number) });
}

test('a super administrator records the payment of the pending receipt; it reads paid and its PDF carries the amount and the accented organisation name', async ({
  page,
  api,
  demoPassword,
}) => {
  const owner = await api.signIn(demoUsers.owner);
  const renamed = await api.call<{ name: string }>('PATCH', '/tenant', { session: owner, body: { name: accentedName } });
  expect(renamed.body.data?.name).toBe(accentedName);
  const pendingRow = (await receipts(api, owner)).find((item) => item.status === 'pending');
  expect(pendingRow, 'the demo has a pending receipt').toBeDefined();
  const pending = await receipt(api, owner, pendingRow!.publicId);
  const zone = (await api.call<{ timezone: string | null }>('GET', '/tenant', { session: owner })).body.data!.timezone ?? 'UTC';
  const owed = Math.round((pending.amount - pending.paidAmount) * 100);
  const owedText = (owed / 100).toFixed(2);

  await page.context().clearCookies();
  await signInWithCookie(page, operator, demoPassword);
  await page.goto('/settings?section=payments');
  await expect(page.getByRole('heading', { name: 'Historial de Pagos' })).toBeVisible();
  await expect(historyRow(page, pending.number)).toContainText('Pendiente');

  await page.getByRole('button', { name: 'Registrar cobro' }).click();
  const dialog = page.getByRole('dialog', { name: 'Registrar cobro' });
  const amount = dialog.getByRole('spinbutton', { name: /^Importe/ });
  await expect(amount).toBeFocused();
  await expect(dialog.getByLabel('Moneda')).toHaveValue(pending.currency);
  // Nothing is sent without an amount above zero.
  await amount.fill('0');
  await amount.press('Enter');
  await expect(dialog.getByText('Ingresa un importe mayor que 0.')).toBeVisible();

  await amount.fill(owedText);
  await dialog.getByLabel('Desde').fill(dayIn(pending.periodStart!, zone));
  await dialog.getByLabel('Hasta').fill(dayIn(pending.periodEnd!, zone));
  await dialog.getByLabel('Nota').fill('  Transferencia bancaria  ');
  const recordRequests: string[] = [];
  page.on('request', (request) => {
    if (request.method() === 'POST' && request.url().endsWith('/me/subscription/invoices')) recordRequests.push(request.headers()['idempotency-key'] ?? '');
  });
  // A double click sends one request: the button and Enter are off while it runs.
  await dialog.getByRole('button', { name: 'Registrar cobro' }).dblclick();
  await expect(page.getByText(`Comprobante ${pending.number} registrado.`)).toBeVisible();
  await expect(dialog).toHaveCount(0);
  expect(recordRequests).toHaveLength(1);
  expect(recordRequests[0]).not.toBe('');

  const row = historyRow(page, pending.number);
  await expect(row).toContainText('Pagado');
  expect((await receipt(api, owner, pending.publicId)).status).toBe('paid');

  const download = page.waitForEvent('download');
  await row.getByRole('button', { name: 'Descargar comprobante de pago' }).click();
  const file = await download;
  expect(file.suggestedFilename()).toBe(`${transactionId(pending.number)}.pdf`);
  const text = execFileSync('pdftotext', ['-enc', 'UTF-8', (await file.path())!, '-'], { encoding: 'utf8' });
  expect(text).toContain(accentedName);
  expect(text).toContain(transactionId(pending.number));
  const [whole, cents] = owedText.split('.');
  expect(text).toMatch(new RegExp(`${Number(whole).toLocaleString('en').replace(/,/g, '[.,]?')}[.,]${cents}`));
});

test('a link to a receipt opens its viewer, where a super administrator marks it paid; an owner sees the same receipt without that action', async ({
  page,
  api,
  demoPassword,
}) => {
  const owner = await api.signIn(demoUsers.owner);
  // A storage purchase adds its prorated share to the current period's receipt, which then awaits payment.
  expect((await api.call('POST', '/me/subscription/usage-addons', { session: owner, body: { metric: 'storage', units: 1 } })).status).toBeLessThan(300);
  const pending = (await receipts(api, owner)).find((item) => item.status === 'pending');
  expect(pending, 'a pending receipt').toBeDefined();

  await signInWithCookie(page, demoUsers.owner, demoPassword);
  await page.goto(`/billing?invoice=${pending!.publicId}`);
  const title = `Comprobante de pago ${transactionId(pending!.number)}`;
  let viewer = page.getByRole('dialog', { name: title });
  await expect(viewer.locator('iframe')).toBeVisible();
  await expect(viewer.getByRole('button', { name: 'Marcar como pagado' })).toHaveCount(0);
  await viewer.getByRole('button', { name: 'Cerrar' }).click();
  await expect(page).toHaveURL(/\/settings\?section=payments$/);
  await expect(page.getByRole('heading', { name: 'Historial de Pagos' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Registrar cobro' })).toHaveCount(0);

  await page.context().clearCookies();
  await signInWithCookie(page, operator, demoPassword);
  await page.goto(`/billing?invoice=${pending!.publicId}`);
  viewer = page.getByRole('dialog', { name: title });
  await expect(viewer.locator('iframe')).toBeVisible();
  await viewer.getByRole('button', { name: 'Marcar como pagado' }).click();
  await expect(viewer.getByRole('button', { name: 'Marcar como pagado' })).toHaveCount(0);
  await viewer.getByRole('button', { name: 'Cerrar' }).click();
  await expect(historyRow(page, pending!.number)).toContainText('Pagado');
  const paid = await receipt(api, owner, pending!.publicId);
  expect(paid).toMatchObject({ status: 'paid', paidAmount: paid.amount });
});

test('a receipt that cannot be opened says so, and the history keeps its rows', async ({ page, demoPassword }) => {
  await signInWithCookie(page, demoUsers.admin, demoPassword);
  await page.goto('/settings?section=payments&payment=no-such-receipt');
  const viewer = page.getByRole('dialog', { name: 'Historial de Pagos' });
  await expect(viewer.getByText('No se pudo abrir el comprobante de pago.')).toBeVisible();
  await viewer.getByRole('button', { name: 'Cerrar' }).click();
  await expect(page).toHaveURL(/\/settings\?section=payments$/);
  await expect(page.getByRole('row').filter({ hasText: /TXN-\d+/ }).first()).toBeVisible();
});
