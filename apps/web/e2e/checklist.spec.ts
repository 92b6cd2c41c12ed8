import type { Page } from '@playwright/test';
import { demoUsers, expect, signInWithCookie, test, type Api, type ApiSession } from './fixtures';

test.describe.configure({ timeout: 600_000 });

const drawer = (page: Page, title: string) => page.getByRole('complementary', { name: title });

async function createTask(api: Api, session: ApiSession, body: Record<string, unknown>) {
  const created = await api.call<{ publicId: string }>('POST', '/tasks', { session, body: { timezone: 'UTC', ...body } });
  expect(created.status, JSON.stringify(created.body)).toBe(201);
  return created.body.data!.publicId;
}

async function openTask(page: Page, email: string, demoPassword: string, id: string, title: string) {
  await signInWithCookie(page, email, demoPassword);
  await page.goto(`/tasks?taskId=${id}`);
  await page.bringToFront();
  await expect(drawer(page, title)).toBeVisible();
  return drawer(page, title);
}

// A tiny PNG: one red pixel.
const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==', 'base64');

test('in a sequential checklist the second step waits for the first, and a documented step shows its photo', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.manager);
  const id = await createTask(api, session, { title: 'Montar el stand de la feria', checklistMode: 'sequential' });
  const panel = await openTask(page, demoUsers.manager, demoPassword, id, 'Montar el stand de la feria');
  const checklist = panel.getByRole('region', { name: 'Checklist' });

  await checklist.getByRole('button', { name: 'Añadir subtarea' }).click();
  const field = checklist.getByRole('textbox', { name: 'Escribe una subtarea y pulsa Enter' });
  await field.fill('Descargar el material');
  await field.press('Enter');
  await expect(checklist.getByRole('checkbox', { name: 'Descargar el material' })).toBeVisible();
  await expect(field).toHaveValue('');
  await field.fill('Montar la estructura');
  await field.press('Enter');

  const first = checklist.getByRole('checkbox', { name: 'Descargar el material' });
  const second = checklist.getByRole('checkbox', { name: 'Montar la estructura' });
  await expect(second).toBeDisabled();
  await expect(checklist.getByTestId('checklist-percentage')).toHaveText('0%');
  // The box follows the server's answer, not the click.
  await first.click();
  await expect(first).toBeChecked();
  await expect(second).toBeEnabled();
  await expect(checklist.getByTestId('checklist-percentage')).toHaveText('50%');
  await second.click();
  await expect(second).toBeChecked();
  await expect(checklist.getByTestId('checklist-percentage')).toHaveText('100%');
  // A manager is no administrator: a finished step stays finished.
  await expect(first).toBeDisabled();

  const row = checklist.locator('[data-checklist-item]').filter({ hasText: 'Descargar el material' });
  await row.getByRole('button', { name: 'Documentar' }).click();
  const dialog = page.getByRole('dialog', { name: 'Documentar' });
  await dialog.getByRole('textbox', { name: 'Documentación' }).fill('Material completo, sin daños.');
  await dialog.locator('input[type="file"]').setInputFiles({ name: 'material.png', mimeType: 'image/png', buffer: png });
  await dialog.getByRole('button', { name: 'Guardar' }).click();
  await expect(dialog).toBeHidden();

  await row.getByRole('button', { name: 'Ver notas y adjuntos' }).click();
  const popover = page.getByRole('presentation').filter({ hasText: 'Material completo, sin daños.' });
  await expect(popover.getByRole('button', { name: /^material\.(png|webp) · Abrir adjunto$/ })).toBeVisible();
  await expect(popover.locator('img')).toHaveCount(1);
  const items = await api.call<{ title: string; comment: string; attachments: { filename: string }[] }[]>('GET', `/tasks/${id}/checklist`, { session });
  expect(items.body.data![0]!.attachments).toHaveLength(1);
});

test('an assignment is submitted only with evidence, sent back with a comment and approved, its history in order', async ({ page, browser, api, baseURL, demoPassword }) => {
  const managerSession = await api.signIn(demoUsers.manager);
  const title = 'Revisar el material del stand';
  const id = await createTask(api, managerSession, { title });

  const panel = await openTask(page, demoUsers.manager, demoPassword, id, title);
  const section = panel.getByRole('region', { name: 'Asignación' });
  await section.getByRole('button', { name: 'Asignaciones' }).click();
  await section.getByRole('combobox', { name: 'Asignado a' }).click();
  await page.getByRole('option', { name: /Mario Member/ }).click();
  await section.getByRole('textbox', { name: 'Comentario' }).fill('Comprueba cajas y focos');
  await section.getByRole('button', { name: 'Asignar' }).click();
  const managerCard = section.getByRole('article', { name: 'Mario Member' });
  await expect(managerCard.getByText('Asignada', { exact: true })).toBeVisible();

  // The member works it in their own window.
  const memberContext = await browser.newContext({ baseURL });
  const memberPage = await memberContext.newPage();
  const memberPanel = await openTask(memberPage, demoUsers.member, demoPassword, id, title);
  const memberSection = memberPanel.getByRole('region', { name: 'Asignación' });
  await memberSection.getByRole('button', { name: 'Asignaciones' }).click();
  const card = memberSection.getByRole('article', { name: 'Mario Member' });
  const move = async (action: string, comment?: string) => {
    await card.getByRole('button', { name: action, exact: true }).click();
    const dialog = memberPage.getByRole('dialog', { name: action });
    if (comment !== undefined) await dialog.getByRole('textbox', { name: 'Comentario (opcional)' }).fill(comment);
    await dialog.getByRole('button', { name: 'Confirmar' }).click();
    await expect(dialog).toBeHidden();
  };
  await move('Aceptar');
  await expect(card.getByText('Aceptada', { exact: true })).toBeVisible();
  await move('Iniciar');
  await expect(card.getByText('En progreso', { exact: true })).toBeVisible();

  // Without evidence the submission is refused in the client's own words; the comment waits.
  await move('Enviar a revisión', 'Todo revisado');
  await expect(memberSection.getByRole('alert')).toHaveText('Para enviar a revisión agrega al menos una evidencia.');
  await expect(card.getByText('En progreso', { exact: true })).toBeVisible();

  const addEvidence = async (text: string) => {
    await card.getByRole('button', { name: 'Nueva nota' }).click();
    await card.getByRole('textbox', { name: 'Escribe una nota...' }).fill(text);
    await card.getByRole('button', { name: 'Enviar', exact: true }).click();
    await expect(card.getByText(text)).toBeVisible();
  };
  await addEvidence('Cajas contadas: 12');
  await card.getByRole('button', { name: 'Enviar a revisión', exact: true }).click();
  const submit = memberPage.getByRole('dialog', { name: 'Enviar a revisión' });
  await expect(submit.getByRole('textbox', { name: 'Comentario (opcional)' })).toHaveValue('Todo revisado');
  await submit.getByRole('button', { name: 'Confirmar' }).click();
  await expect(card.getByText('En revisión', { exact: true })).toBeVisible();

  // The manager sends it back with a reason.
  await page.reload();
  await panel.getByRole('region', { name: 'Asignación' }).getByRole('button', { name: 'Asignaciones' }).click();
  await managerCard.getByRole('button', { name: 'Rechazar', exact: true }).click();
  const reject = page.getByRole('dialog', { name: 'Rechazar' });
  await reject.getByRole('textbox', { name: 'Comentario (opcional)' }).fill('Faltan los focos');
  await reject.getByRole('button', { name: 'Confirmar' }).click();
  await expect(managerCard.getByText('Rechazada', { exact: true })).toBeVisible();

  // The member resubmits with new evidence, and the manager approves.
  await memberPage.reload();
  await memberSection.getByRole('button', { name: 'Asignaciones' }).click();
  await move('Iniciar');
  await addEvidence('Focos probados: 4');
  await move('Enviar a revisión');
  await expect(card.getByText('En revisión', { exact: true })).toBeVisible();
  await memberContext.close();

  await page.reload();
  await panel.getByRole('region', { name: 'Asignación' }).getByRole('button', { name: 'Asignaciones' }).click();
  await managerCard.getByRole('button', { name: 'Aprobar', exact: true }).click();
  await page.getByRole('dialog', { name: 'Aprobar' }).getByRole('button', { name: 'Confirmar' }).click();
  await expect(managerCard.getByText('Aprobada', { exact: true })).toBeVisible();

  const history = managerCard.getByRole('list', { name: 'Historial' }).getByRole('listitem');
  const lines = (await history.allTextContents()).map((line) => line.replace(/^.*? · /, ''));
  expect(lines).toEqual([
    'Marta Manager → Asignada',
    'Mario Member → Aceptada',
    'Mario Member → En progreso',
    'Mario Member → En revisión · Todo revisado',
    'Marta Manager → Rechazada · Faltan los focos',
    'Mario Member → En progreso',
    'Mario Member → En revisión',
    'Marta Manager → Aprobada',
  ]);
});
