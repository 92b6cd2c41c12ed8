import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test, type Api, type ApiSession } from './fixtures';

// The verification test moves the organisation through a failed renewal with the provider's test controls.
test.use({ serviceArgs: ['--test-clock'] });

interface Plan {
  code: string;
  name: string;
  isFreemium: boolean;
  priceMonthly: number;
  includedUsers: number;
  pricePerUserMonthly: number;
}

interface Summary {
  plan: Plan;
  status: string;
  seats: number;
  storageAddons: { units: number }[];
}

async function summaryOf(api: Api, session: ApiSession): Promise<Summary> {
  const answer = await api.call<Summary>('GET', '/me/subscription', { session });
  expect(answer.status).toBe(200);
  return answer.body.data!;
}

/** Cents for the current seats, as the plan dialog compares plans. */
const estimateCents = (plan: Plan, seats: number) =>
  Math.round(plan.priceMonthly * 100) + Math.round(plan.pricePerUserMonthly * 100) * Math.max(0, seats - plan.includedUsers);

/** Puts the organisation on a plan through the API; a change to a cheaper plan applies at once. */
async function onPlan(api: Api, session: ApiSession, code: string) {
  if ((await summaryOf(api, session)).plan.code === code) return;
  const answer = await api.call('POST', '/me/subscription/plan', { session, body: { planCode: code } });
  expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
}

async function dearerPlan(api: Api, session: ApiSession): Promise<{ current: Plan; dearer: Plan }> {
  const { plan: current, seats } = await summaryOf(api, session);
  const plans = (await api.call<Plan[]>('GET', '/me/subscription/plans', { session })).body.data!;
  const dearer = plans.filter((plan) => !plan.isFreemium && estimateCents(plan, seats) > estimateCents(current, seats)).at(-1);
  expect(dearer, `a plan dearer than ${current.code}`).toBeDefined();
  return { current, dearer: dearer! };
}

/** Chooses a dearer plan in the plan dialog and leaves for the provider's approval page. */
async function startPurchase(page: Page, current: Plan, dearer: Plan) {
  await page.getByRole('button', { name: 'Cambiar plan' }).click();
  const dialog = page.getByRole('dialog', { name: 'Cambiar de plan' });
  await expect(dialog.getByRole('radio', { name: new RegExp(`^${current.name}`) })).toBeChecked();
  await dialog.getByRole('radio', { name: new RegExp(`^${dearer.name}`) }).check();
  // A dearer plan is paid for at the provider: no confirmation here, only the payment button.
  await expect(dialog.getByRole('heading', { name: 'Pago con PayPal' })).toBeVisible();
  await expect(dialog.getByText(/^Se abrirá PayPal Sandbox para aprobar la suscripción de .+ \/ mes\.$/)).toBeVisible();
  await expect(dialog.getByRole('button', { name: 'Cambiar plan' })).toHaveCount(0);
  await dialog.getByRole('button', { name: 'Pago con PayPal' }).click();
  await expect(page).toHaveURL(/\/sandbox\/checkout\//);
}

async function openSubscription(page: Page) {
  await page.goto('/settings?section=subscription');
  await expect(page.getByRole('heading', { name: 'Suscripción' })).toBeVisible();
  await expect(page.getByTestId('subscription-plan')).toBeVisible();
}

test('the owner buys a dearer plan through the approval page and finds its paid receipt in the history', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.owner);
  await onPlan(api, session, 'pro');
  const { current, dearer } = await dearerPlan(api, session);

  await signInWithCookie(page, demoUsers.owner, demoPassword);
  await openSubscription(page);

  // Turning back at the provider changes nothing and leaves a clean address.
  await startPurchase(page, current, dearer);
  await page.getByRole('button', { name: 'Cancel' }).click();
  await expect(page).toHaveURL(/\/settings\?section=subscription$/);
  await expect(page.getByTestId('subscription-plan')).toHaveText(current.name);
  expect((await summaryOf(api, session)).plan.code).toBe(current.code);

  await startPurchase(page, current, dearer);
  await page.getByRole('button', { name: 'Approve' }).click();
  await expect(page.getByText(`Plan actualizado a ${dearer.name}.`)).toBeVisible();
  await expect(page).toHaveURL(/\/settings\?section=subscription$/);
  await expect(page.getByTestId('subscription-plan')).toHaveText(dearer.name);
  expect((await summaryOf(api, session)).plan.code).toBe(dearer.code);

  // The provider's parameters are gone from the address, so a reload captures nothing again.
  await page.reload();
  await expect(page.getByTestId('subscription-plan')).toHaveText(dearer.name);

  await page.getByRole('tab', { name: 'Historial de Pagos' }).click();
  const row = page.getByRole('row').filter({ hasText: `Pago de suscripción - Plan ${dearer.name}` });
  await expect(row).toHaveCount(1);
  await expect(row).toContainText('Pagado');
  await expect(row).toContainText(/TXN-\d+/);
});

test('the owner cancels and reactivates the subscription, each after a confirmation', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.owner);
  await signInWithCookie(page, demoUsers.owner, demoPassword);
  await openSubscription(page);

  await page.getByRole('button', { name: 'Cancelar suscripción' }).click();
  const cancel = page.getByRole('alertdialog', { name: 'Cancelar suscripción' });
  await expect(cancel).toContainText('Tu suscripción quedará cancelada. Podrás reactivarla cuando quieras; tus datos se conservan.');
  // Stepping back from the confirmation keeps the subscription.
  await cancel.getByRole('button', { name: 'Cancelar', exact: true }).click();
  await expect(cancel).toHaveCount(0);
  expect((await summaryOf(api, session)).status).toBe('active');

  await page.getByRole('button', { name: 'Cancelar suscripción' }).click();
  await cancel.getByRole('button', { name: 'Cancelar suscripción' }).click();
  await expect(page.getByText('Suscripción cancelada.')).toBeVisible();
  await expect(cancel).toHaveCount(0);
  await expect(page.getByText('Cancelada', { exact: true })).toBeVisible();
  expect((await summaryOf(api, session)).status).toBe('cancelled');

  await page.getByRole('button', { name: 'Reactivar' }).click();
  const reactivate = page.getByRole('alertdialog', { name: 'Reactivar suscripción' });
  await expect(reactivate).toContainText('Tu suscripción volverá a estar activa con el plan actual.');
  await reactivate.getByRole('button', { name: 'Reactivar' }).click();
  await expect(page.getByText('Suscripción reactivada.')).toBeVisible();
  await expect(page.getByText('Activa', { exact: true })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Cancelar suscripción' })).toBeVisible();
  expect((await summaryOf(api, session)).status).toBe('active');
});

test('"Add storage" buys blocks from the storage section, and a member arriving with the same link gets no purchase', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.owner);
  // Storage blocks are sold only on a plan whose storage is limited.
  await onPlan(api, session, 'pro');
  const blocksBefore = (await summaryOf(api, session)).storageAddons.reduce((sum, addon) => sum + addon.units, 0);

  await signInWithCookie(page, demoUsers.owner, demoPassword);
  await openSubscription(page);
  await page.getByRole('link', { name: 'Añadir almacenamiento' }).click();
  const dialog = page.getByRole('dialog', { name: 'Añadir almacenamiento' });
  await expect(dialog).toBeVisible();
  await expect(page).toHaveURL(/\/settings\?section=storage$/);

  const blocks = dialog.getByRole('spinbutton', { name: /^Bloques de / });
  await expect(blocks).toHaveValue('1');
  // Whole blocks only: a fraction is cut and a count past the top is held at 100.
  await blocks.fill('2.5');
  await blocks.blur();
  await expect(blocks).toHaveValue('2');
  await blocks.fill('500');
  await blocks.blur();
  await expect(blocks).toHaveValue('100');
  await dialog.getByRole('button', { name: '20 GB', exact: true }).click();
  await expect(blocks).toHaveValue('4');
  await expect(dialog.getByRole('button', { name: '20 GB', exact: true })).toHaveAttribute('aria-pressed', 'true');
  await dialog.getByRole('button', { name: 'Añadir almacenamiento' }).click();
  await expect(page.getByText('Almacenamiento adicional activado. Revisa el comprobante pendiente.')).toBeVisible();
  await expect(dialog).toHaveCount(0);
  expect((await summaryOf(api, session)).storageAddons.reduce((sum, addon) => sum + addon.units, 0)).toBe(blocksBefore + 4);
  await expect(page.getByText('Bloques adicionales')).toBeVisible();

  await page.context().clearCookies();
  await signInWithCookie(page, demoUsers.member, demoPassword);
  await page.goto('/settings?section=storage&add=1');
  await expect(page.getByText('Consumo por módulo')).toBeVisible();
  await expect(page).toHaveURL(/\/settings\?section=storage$/);
  await expect(page.getByRole('dialog', { name: 'Añadir almacenamiento' })).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Añadir almacenamiento' })).toHaveCount(0);
});

test('a declined payment changes nothing, and verifying a failed renewal reports the payment still pending', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.owner);
  await onPlan(api, session, 'pro');
  const { current, dearer } = await dearerPlan(api, session);
  expect((await api.call('POST', '/test/billing/decline-next-capture', { session })).status).toBeLessThan(300);

  await signInWithCookie(page, demoUsers.owner, demoPassword);
  await openSubscription(page);
  await startPurchase(page, current, dearer);
  await page.getByRole('button', { name: 'Approve' }).click();
  await expect(page.getByText(/^(The payment was declined|No se pudo confirmar el pago con PayPal\.)$/)).toBeVisible();
  await expect(page).toHaveURL(/\/settings\?section=subscription$/);
  await expect(page.getByTestId('subscription-plan')).toHaveText(current.name);

  await startPurchase(page, current, dearer);
  await page.getByRole('button', { name: 'Approve' }).click();
  await expect(page.getByText(`Plan actualizado a ${dearer.name}.`)).toBeVisible();

  // The provider's next renewal charge fails: the period's receipt stays unpaid.
  expect((await api.call('POST', '/test/billing/fail-next-charge', { session })).status).toBeLessThan(300);
  const renewal = await api.call<{ receiptIssued: boolean }>('POST', '/test/billing/charge-now', { session, body: {} });
  expect(renewal.status, JSON.stringify(renewal.body)).toBe(200);
  expect(renewal.body.data!.receiptIssued).toBe(true);

  await page.reload();
  await page.getByRole('button', { name: 'Verificar pago' }).click();
  await expect(page.getByText('Aún no se encontró un pago nuevo en PayPal.')).toBeVisible();
  await expect(page.getByText('Pago verificado y consumo actualizado.')).toHaveCount(0);
});
