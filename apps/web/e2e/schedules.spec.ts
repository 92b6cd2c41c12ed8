import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test } from './fixtures';

const row = (page: Page, title: string) => page.getByRole('listitem', { name: title, exact: true });
const editor = (page: Page) => page.getByRole('region', { name: /Nuevo recordatorio|Editar recordatorio/ });

async function openProbe(page: Page, demoPassword: string) {
  await signInWithCookie(page, demoUsers.member, demoPassword);
  await page.goto('/__e2e/schedule');
  await expect(page.getByRole('switch', { name: 'Se repite' })).toBeVisible();
}

test('a daily reminder with three occurrences across the spring change completes three times, at 09:00 each day', async ({ page, demoPassword }) => {
  await openProbe(page, demoPassword);
  const form = editor(page);
  await form.getByRole('textbox', { name: 'Título' }).fill('Regar las plantas');
  await form.getByLabel('Fecha de vencimiento').fill('2027-03-27T09:00');
  await form.getByRole('switch', { name: 'Se repite' }).check();
  await form.getByRole('button', { name: 'Avanzado' }).click();
  await form.getByRole('textbox', { name: 'Regla RRULE' }).fill('FREQ=DAILY;COUNT=3');
  await form.getByRole('button', { name: 'Guardar' }).click();

  const reminder = row(page, 'Regar las plantas');
  await expect(reminder.getByTestId('due')).toHaveText('2027-03-27 09:00');
  for (const next of ['2027-03-28 09:00', '2027-03-29 09:00']) {
    await reminder.getByRole('button', { name: 'Completar' }).click();
    await expect(reminder.getByTestId('due')).toHaveText(next);
    await expect(reminder.getByTestId('status')).toHaveText('pending');
  }
  await reminder.getByRole('button', { name: 'Completar' }).click();
  await expect(reminder.getByTestId('status')).toHaveText('completed');
});

test('rule-text mode takes a lower-case rule and "Use presets" shows its days', async ({ page, demoPassword }) => {
  await openProbe(page, demoPassword);
  const form = editor(page);
  await form.getByLabel('Fecha de vencimiento').fill('2027-05-04T10:30');
  await form.getByRole('switch', { name: 'Se repite' }).check();
  await form.getByRole('button', { name: 'Avanzado' }).click();
  const text = form.getByRole('textbox', { name: 'Regla RRULE' });
  await text.fill('rrule:freq=weekly;byday=mo,we');
  await expect(text).toHaveValue('rrule:freq=weekly;byday=mo,we');
  await expect(form.getByText('Regla de recurrencia inválida')).toHaveCount(0);
  await form.getByRole('button', { name: 'Usar presets' }).click();
  await expect(form.getByRole('button', { name: 'Lun', exact: true })).toHaveAttribute('aria-pressed', 'true');
  await expect(form.getByRole('button', { name: 'Mié', exact: true })).toHaveAttribute('aria-pressed', 'true');
  await expect(form.getByRole('button', { name: 'Mar', exact: true })).toHaveAttribute('aria-pressed', 'false');
  await expect(form.getByText('Cada semana: lunes y miércoles')).toBeVisible();
});

test('a custom notice survives an edit of the title alone', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.member);
  const created = await api.call<{ publicId: string }>('POST', '/reminders', {
    session,
    body: {
      title: 'Llamar al notario',
      dueAtUtc: '2027-06-10T10:00:00.000Z',
      timezone: 'Europe/Madrid',
      notifyOverride: true,
      notifyAtUtc: '2027-06-09T16:30:00.000Z',
    },
  });
  expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);

  await openProbe(page, demoPassword);
  await row(page, 'Llamar al notario').getByRole('button', { name: 'Editar' }).click();
  const form = editor(page);
  // The editor opens with the stored instant: the custom option is shown, not an empty "Custom".
  await expect(form.getByRole('combobox', { name: 'Aviso' })).toHaveText('Personalizado');
  await expect(form.getByText(/^Aviso: \d/)).toBeVisible();
  await form.getByRole('textbox', { name: 'Título' }).fill('Llamar a la notaría');
  await form.getByRole('button', { name: 'Guardar' }).click();
  await expect(row(page, 'Llamar a la notaría')).toBeVisible();

  const mine = await api.call<{ title: string; notifyOverride: boolean; notifyAtUtc: string | null }[]>('GET', '/reminders/mine?limit=100', { session });
  const saved = mine.body.data!.find((reminder) => reminder.title === 'Llamar a la notaría');
  expect(saved).toMatchObject({ notifyOverride: true });
  expect(Date.parse(saved!.notifyAtUtc!)).toBe(Date.parse('2027-06-09T16:30:00Z'));
});

test('a hostile description is shown safely, its lines intact', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.member);
  const hostile =
    '<div>Línea uno</div><div>Línea dos<img src=x onerror="window.__pwned=1"></div>' +
    '<svg><a href="javascript:window.__pwned=2"><text>trampa</text></a></svg>' +
    '<p onclick="window.__pwned=3">Pulsa <a href="JaVaScRiPt:window.__pwned=4">aquí</a> o <a href="https://example.com/ayuda">ayuda</a></p>' +
    '<script>window.__pwned=5</script>';
  const created = await api.call('POST', '/reminders', { session, body: { title: 'Revisar la nota', timezone: 'Europe/Madrid', description: hostile } });
  expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);

  await openProbe(page, demoPassword);
  const description = row(page, 'Revisar la nota').getByTestId('description');
  await expect(description.locator('p')).toHaveText(['Línea uno', 'Línea dos', 'Pulsa aquí o ayuda']);
  // What hostile elements held stays as inert text.
  await expect(description).toContainText('trampa');
  await expect(description).toContainText('window.__pwned=5');
  await description.getByText('Pulsa').click();
  await description.getByText('aquí').click();
  await expect(description.locator('a')).toHaveCount(2);
  await expect(description.locator('a[href]')).toHaveCount(1);
  await expect(description.getByRole('link', { name: 'ayuda' })).toHaveAttribute('rel', 'noopener noreferrer nofollow');
  await expect(description.locator('img, svg, script, [onclick], [onerror]')).toHaveCount(0);
  expect(await page.evaluate(() => (window as unknown as { __pwned?: number }).__pwned)).toBeUndefined();
});

test('typed lines are saved as paragraphs and survive another save; the link prompt takes only safe addresses', async ({ page, api, demoPassword }) => {
  await openProbe(page, demoPassword);
  const form = editor(page);
  await form.getByRole('textbox', { name: 'Título' }).fill('Preparar la reunión');
  const area = form.getByRole('textbox', { name: 'Descripción' });
  await area.click();
  await page.keyboard.type('Primera línea');
  await page.keyboard.press('Enter');
  await page.keyboard.type('Segunda línea');
  await page.keyboard.press('Shift+Home');
  const answers = ['javascript:alert(1)', 'https://example.com/orden'];
  page.on('dialog', (dialog) => void dialog.accept(answers.shift()));
  await form.getByRole('button', { name: 'Enlace' }).click();
  await expect(area.locator('a')).toHaveCount(0);
  await form.getByRole('button', { name: 'Enlace' }).click();
  await expect(area.getByRole('link', { name: 'Segunda línea' })).toHaveAttribute('href', 'https://example.com/orden');
  await form.getByRole('button', { name: 'Guardar' }).click();

  const saved = row(page, 'Preparar la reunión').getByTestId('description');
  await expect(saved.locator('p')).toHaveText(['Primera línea', 'Segunda línea']);
  await row(page, 'Preparar la reunión').getByRole('button', { name: 'Editar' }).click();
  await form.getByRole('textbox', { name: 'Título' }).fill('Preparar la reunión del lunes');
  await form.getByRole('button', { name: 'Guardar' }).click();
  await expect(row(page, 'Preparar la reunión del lunes').getByTestId('description').locator('p')).toHaveText(['Primera línea', 'Segunda línea']);

  const session = await api.signIn(demoUsers.member);
  const mine = await api.call<{ title: string; description: string | null }[]>('GET', '/reminders/mine?limit=100', { session });
  const stored = mine.body.data!.find((reminder) => reminder.title === 'Preparar la reunión del lunes')!;
  expect(stored.description).toMatch(/^<p>Primera línea<\/p><p><a [^>]*href="https:\/\/example\.com\/orden"[^>]*>Segunda línea<\/a><\/p>$/);
});

test('a tag renamed in the tag manager shows at once on the reminder rows', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.member);
  const tag = await api.call<{ publicId: string }>('POST', '/tags', { session, body: { name: 'Proveedores', color: '#1565c0' } });
  expect(tag.status, JSON.stringify(tag.body)).toBeLessThan(300);
  const created = await api.call('POST', '/reminders', {
    session,
    body: { title: 'Llamar al proveedor de papel', dueAtUtc: '2027-02-01T09:00:00.000Z', timezone: 'Europe/Madrid', tagIds: [tag.body.data!.publicId] },
  });
  expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);

  await openProbe(page, demoPassword);
  const reminder = row(page, 'Llamar al proveedor de papel');
  await expect(reminder.getByText('Proveedores', { exact: true })).toBeVisible();
  await page.getByRole('button', { name: 'Gestionar etiquetas' }).click();
  const manager = page.getByRole('dialog');
  await manager.getByRole('button', { name: 'Editar: Proveedores' }).click();
  await manager.getByRole('textbox', { name: 'Nombre' }).fill('Proveedores locales');
  await manager.getByRole('button', { name: 'Guardar' }).click();
  await expect(manager.getByRole('button', { name: 'Editar: Proveedores locales' })).toBeVisible();
  await manager.getByRole('button', { name: 'Cerrar' }).click();
  await expect(reminder.getByText('Proveedores locales', { exact: true })).toBeVisible();
});
