import { demoUsers, expect, signInWithCookie, test } from './fixtures';

test('an administrator creates, changes and deletes a space, and the work screens forget it', async ({ page, api, demoPassword }) => {
  await signInWithCookie(page, demoUsers.admin, demoPassword);
  await page.goto('/admin/spaces');
  await page.getByRole('button', { name: 'Nuevo espacio' }).click();
  const dialog = page.getByRole('dialog', { name: 'Nuevo espacio de trabajo' });
  await expect(dialog.getByRole('button', { name: 'Crear' })).toBeDisabled();
  await dialog.getByLabel('Nombre').fill('  Obras de verano  ');
  await dialog.getByLabel('Abrir como').click();
  await page.getByRole('option', { name: 'Tablero' }).click();
  await dialog.getByRole('button', { name: 'Crear' }).click();
  await expect(dialog).toHaveCount(0);

  const session = await api.signIn(demoUsers.admin);
  const spaces = await api.call<{ publicId: string; name: string; description: string | null; defaultViewType: string; color: string }[]>('GET', '/groups', { session });
  const created = spaces.body.data!.find((space) => space.name === 'Obras de verano')!;
  expect(created).toMatchObject({ description: null, defaultViewType: 'board', color: '#0b6bcb' });

  // A click on the card opens its tasks with its view; the menu button does not.
  const card = page.getByRole('link', { name: 'Obras de verano' });
  await card.getByRole('button', { name: 'Más: Obras de verano' }).click();
  await page.getByRole('menuitem', { name: 'Editar' }).click();
  const editing = page.getByRole('dialog', { name: 'Editar espacio' });
  await expect(editing.getByLabel('Nombre')).toHaveValue('Obras de verano');
  await editing.getByLabel('Descripción').fill('Reformas de julio y agosto');
  await editing.getByRole('button', { name: 'Guardar' }).click();
  await expect(card.getByText('Reformas de julio y agosto')).toBeVisible();

  await card.click();
  await expect(page).toHaveURL(new RegExp(`/tasks\\?groupId=${created.publicId}&view=board$`));

  await page.goto('/admin/spaces');
  await page.getByRole('link', { name: 'Obras de verano' }).getByRole('button', { name: 'Más: Obras de verano' }).click();
  await page.getByRole('menuitem', { name: 'Eliminar' }).click();
  await expect(page.getByRole('alertdialog')).toContainText('¿Eliminar «Obras de verano»? Los recordatorios y tareas se quedarán sin espacio.');
  await page.getByRole('alertdialog').getByRole('button', { name: 'Eliminar' }).click();
  await expect(page.getByRole('link', { name: 'Obras de verano' })).toHaveCount(0);

  // A link that still names it lists everything instead of nothing.
  await page.goto(`/tasks?groupId=${created.publicId}`);
  await expect(page).toHaveURL(/\/tasks$/);
});

test('team members are added from the directory and removed', async ({ page, demoPassword }) => {
  await signInWithCookie(page, demoUsers.admin, demoPassword);
  await page.goto('/admin/teams');
  await page.getByRole('button', { name: 'Nuevo equipo' }).click();
  const dialog = page.getByRole('dialog', { name: 'Nuevo equipo de trabajo' });
  await dialog.getByLabel('Nombre').fill('Guardia nocturna');
  await dialog.getByRole('button', { name: 'Crear' }).click();
  const card = page.getByRole('link', { name: 'Guardia nocturna' });
  await expect(card.getByText('0 miembros')).toBeVisible();

  await card.getByRole('button', { name: 'Gestionar miembros: Guardia nocturna' }).click();
  const members = page.getByRole('dialog', { name: 'Miembros de Guardia nocturna' });
  await expect(members.getByText('Sin miembros todavía.')).toBeVisible();
  await expect(members.getByRole('button', { name: 'Añadir', exact: true })).toBeDisabled();
  await members.getByLabel('Añadir miembro').click();
  await page.getByRole('option', { name: /Mario Member/ }).click();
  await members.getByRole('button', { name: 'Añadir', exact: true }).click();
  await expect(members.getByText('member@example.com')).toBeVisible();
  await expect(members.getByText('1 miembros')).toBeVisible();
  await members.getByRole('button', { name: 'Quitar miembro: Mario Member' }).click();
  await expect(members.getByText('Sin miembros todavía.')).toBeVisible();
  await members.getByRole('button', { name: 'Cerrar' }).last().click();
  await expect(card.getByText('0 miembros')).toBeVisible();
});
