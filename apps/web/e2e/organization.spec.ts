import { demoUsers, expect, signInWithCookie, test } from './fixtures';

// A 2 × 2 PNG.
const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGP8z8DAwMDAxMDAwMDAAAANHQEDasKb6QAAAABJRU5ErkJggg==', 'base64');

test('an owner renames the organisation without losing the typed name to another change, and a file that is not a picture is no logo', async ({ page, api, demoPassword }) => {
  await signInWithCookie(page, demoUsers.owner, demoPassword);
  await page.goto('/settings?section=organization');
  const name = page.getByLabel('Nombre de la organización');
  await expect(name).toHaveValue('Demo');
  await name.fill('Demo Ibérica');
  // Confirming the marked language saves it, and leaves the typed name alone.
  await page.getByRole('button', { name: 'Español' }).click();
  await expect(page.getByText('Idioma de la organización actualizado.')).toBeVisible();
  await expect(name).toHaveValue('Demo Ibérica');
  await page.getByRole('button', { name: 'Guardar' }).click();
  await expect(page.getByText('Perfil actualizado.')).toBeVisible();

  const picker = page.locator('input[type="file"]');
  await picker.setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: Buffer.from('not a picture at all') });
  await expect(page.getByText('Algo salió mal')).toBeVisible();
  await expect(page.getByText('Logo actualizado.')).toHaveCount(0);
  await picker.setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: png });
  await expect(page.getByText('Logo actualizado.')).toBeVisible();

  const session = await api.signIn(demoUsers.owner);
  const tenant = (await api.call<{ name: string; logoUrl: string }>('GET', '/tenant', { session })).body.data!;
  expect(tenant.name).toBe('Demo Ibérica');
  expect(tenant.logoUrl).toBeTruthy();
  expect((await page.request.get(tenant.logoUrl)).headers()['content-type']).toContain('image/jpeg');
});

test('working hours take a night shift, sent once the time is complete', async ({ page, api, demoPassword }) => {
  await signInWithCookie(page, demoUsers.owner, demoPassword);
  const sent: string[] = [];
  page.on('request', (request) => {
    if (request.method() === 'PATCH' && request.url().endsWith('/tenant/settings')) sent.push(request.postData() ?? '');
  });
  await page.goto('/settings?section=general');
  const friday = page.getByTestId('working-day-5');
  await friday.getByLabel('Vie · Inicio').fill('22:00');
  await friday.getByLabel('Vie · Inicio').press('Enter');
  await friday.getByLabel('Vie · Fin').fill('06:00');
  await friday.getByLabel('Vie · Fin').blur();
  await expect.poll(() => sent.length).toBe(2);
  expect(sent.map((body) => JSON.parse(body))).toEqual([{ weeklySchedule: { 5: { start: '22:00' } } }, { weeklySchedule: { 5: { end: '06:00' } } }]);
  const session = await api.signIn(demoUsers.owner);
  const settings = (await api.call<{ weeklySchedule: Record<string, unknown> }>('GET', '/tenant/settings', { session })).body.data!;
  expect(settings.weeklySchedule['5']).toEqual({ enabled: true, start: '22:00', end: '06:00' });
});

test('a member sees the organisation read-only and starts a space from the task screen', async ({ page, api, demoPassword }) => {
  await signInWithCookie(page, demoUsers.member, demoPassword);
  await page.goto('/settings?section=organization');
  await expect(page.getByText('Solo propietarios y administradores pueden editar.')).toBeVisible();
  await expect(page.getByLabel('Nombre de la organización')).toBeDisabled();
  await expect(page.getByRole('button', { name: 'Subir logo' })).toBeDisabled();

  await page.goto('/tasks');
  await page.getByRole('button', { name: 'Nuevo espacio' }).click();
  const dialog = page.getByRole('dialog', { name: 'Nuevo espacio de trabajo' });
  await dialog.getByLabel('Nombre').fill('Huerto comunitario');
  await dialog.getByRole('button', { name: 'Crear' }).click();
  await expect(dialog).toHaveCount(0);
  const session = await api.signIn(demoUsers.member);
  const spaces = (await api.call<{ name: string }[]>('GET', '/groups', { session })).body.data!;
  expect(spaces.map((space) => space.name)).toContain('Huerto comunitario');
});
