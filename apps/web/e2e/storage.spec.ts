import { demoUsers, expect, signInWithCookie, test, type Api } from './fixtures';

async function fileTotal(api: Api, email: string) {
  const session = await api.signIn(email);
  const answer = await api.call<{ totalItems: number }>('GET', '/me/storage/attachments?limit=100', { session });
  expect(answer.status).toBe(200);
  return answer.body.data!.totalItems;
}

test('a member manages only their own uploads while the owner sees every file and deletes one', async ({ page, api, demoPassword }) => {
  const everyFile = await fileTotal(api, demoUsers.owner);
  const membersFiles = await fileTotal(api, demoUsers.member);
  expect(membersFiles).toBeLessThan(everyFile);

  await signInWithCookie(page, demoUsers.member, demoPassword);
  await page.goto('/settings?section=storage');
  await expect(page.getByText('Consumo por módulo')).toBeVisible();
  await page.getByRole('button', { name: 'Gestionar archivos' }).click();
  const manager = page.getByRole('dialog', { name: 'Gestionar almacenamiento' });
  await expect(manager.getByText(new RegExp(`de ${membersFiles}$`))).toBeVisible();
  await expect(manager.getByRole('button', { name: 'Limpiar huérfanos' })).toHaveCount(0);

  await page.context().clearCookies();
  await signInWithCookie(page, demoUsers.owner, demoPassword);
  await page.goto('/settings?section=storage');
  await page.getByRole('button', { name: 'Gestionar archivos' }).click();
  await expect(manager.getByText(new RegExp(`de ${everyFile}$`))).toBeVisible();
  const firstRow = manager.getByRole('row').nth(1);
  await firstRow.getByRole('checkbox').check();
  await expect(manager.getByText(/^1 seleccionados · /)).toBeVisible();
  await manager.getByRole('button', { name: 'Eliminar seleccionados' }).click();
  const confirm = page.getByRole('alertdialog', { name: 'Eliminar archivos' });
  await confirm.getByRole('button', { name: 'Eliminar' }).click();
  await expect(page.getByText(/^1 archivos eliminados · .+ liberados\.$/)).toBeVisible();
  await expect(manager.getByText(new RegExp(`de ${everyFile - 1}$`))).toBeVisible();
  expect(await fileTotal(api, demoUsers.owner)).toBe(everyFile - 1);
});
