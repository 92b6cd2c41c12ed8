import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { demoUsers, expect, signInWithCookie, test } from './fixtures';
import type { OutboxMail } from './localService';

/** Scheduled reports carry their PDF as a file beside the mail in the outbox. */
interface ReportMail extends OutboxMail {
  attachments: { filename: string; contentType: string; sizeBytes: number; file: string }[];
}

test('a weekly schedule created in the dialog, sent now, mails the overview PDF with its title and organisation', async ({ page, api, service, outbox, demoPassword }) => {
  const session = await api.signIn(demoUsers.owner);
  const organisation = (await api.call<{ name: string }>('GET', '/tenant', { session })).body.data!.name;
  const name = 'Resumen de los lunes';

  await signInWithCookie(page, demoUsers.owner, demoPassword);
  await page.goto('/reports');
  const section = page.getByRole('region', { name: 'Reportes programados' });
  await expect(section).toBeVisible();
  await section.getByRole('button', { name: 'Nuevo' }).click();

  const dialog = page.getByRole('dialog', { name: 'Nuevo' });
  await expect(dialog.getByRole('textbox', { name: 'Nombre' })).toBeFocused();
  // The owner's own address is the only recipient chosen for them.
  await expect(dialog.getByText(demoUsers.owner)).toBeVisible();
  await expect(dialog.getByRole('button', { name: 'Guardar' })).toBeDisabled();
  await page.keyboard.type(name);
  await dialog.getByRole('button', { name: 'Guardar' }).click();
  await expect(dialog).toBeHidden();

  const row = section.getByRole('listitem').filter({ hasText: name });
  await expect(row).toContainText('Semanal · Lunes 08:00 · Toda la organización · 1 destinatarios');
  await expect(row).toContainText('Próxima ejecución:');

  const before = outbox.count(demoUsers.owner, 'scheduled_report');
  await row.getByRole('button', { name: 'Enviar ahora' }).click();
  await expect(section.getByRole('status')).toContainText('Reporte enviado a 1 destinatarios.');
  await expect(row).toContainText('Última ejecución:');

  const mail = (await outbox.latest(demoUsers.owner, 'scheduled_report')) as ReportMail;
  expect(outbox.count(demoUsers.owner, 'scheduled_report')).toBe(before + 1);
  expect(mail.subject).toBe(`Reporte programado: ${name}`);
  expect(mail.attachments).toHaveLength(1);
  expect(mail.attachments[0]!.contentType).toBe('application/pdf');
  const text = execFileSync('pdftotext', ['-layout', join(service.dataDir, 'outbox', mail.attachments[0]!.file), '-'], { encoding: 'utf8' });
  expect(text).toContain('Resumen ejecutivo');
  expect(text).toContain(organisation);
  expect(mail.text).toContain(organisation);

  // A second press within the minute is refused, and the screen says so.
  await row.getByRole('button', { name: 'Enviar ahora' }).click();
  await expect(section.getByRole('alert')).toContainText('less than a minute');
  expect(outbox.count(demoUsers.owner, 'scheduled_report')).toBe(before + 1);
});
