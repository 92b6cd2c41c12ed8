import type { Page } from '@playwright/test';
import { demoUsers, expect, signInThroughScreen, test, type Api, type ApiSession } from './fixtures';

interface ListedTask {
  publicId: string;
  title: string;
  status: string;
}

function saveBody(title: string) {
  return {
    title,
    description: null,
    dueAtLocal: null,
    dueAtUtc: null,
    timezone: 'Europe/Madrid',
    status: 'todo',
    priority: 'medium',
    groupId: null,
    teamId: null,
    assigneeId: null,
    tagIds: [],
    notifyDesktop: false,
    notifyMobile: false,
    notifyEmail: false,
    recurrenceRule: null,
    notifyLeadMinutes: null,
    notifyOverride: false,
    notifyAtUtc: null,
    notifyRepeatMinutes: null,
  };
}

async function myTasks(api: Api, session: ApiSession): Promise<ListedTask[]> {
  const answer = await api.call<ListedTask[]>('GET', '/tasks/mine?limit=100', { session });
  expect(answer.status).toBe(200);
  return answer.body.data!;
}

async function createTask(api: Api, session: ApiSession, title: string): Promise<ListedTask> {
  const created = await api.call('POST', '/tasks', { session, body: saveBody(title) });
  expect(created.status, JSON.stringify(created.body)).toBeLessThan(300);
  const task = (await myTasks(api, session)).find((candidate) => candidate.title === title);
  expect(task, `${title} is among my tasks`).toBeDefined();
  return task!;
}

const row = (page: Page, title: string) => page.getByRole('listitem', { name: title, exact: true });

/** Holds the next request to an API path until released; then it is answered by `answer` or sent on to the service. */
async function holdNext(page: Page, path: string, answer?: { status: number; json: unknown }) {
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route(
    (url) => url.pathname === `/api/v1${path}`,
    async (route) => {
      await held;
      return answer ? route.fulfill(answer) : route.continue();
    },
    { times: 1 },
  );
  return release;
}

test('a task created through the API is found in the palette and opens its address', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.member);
  const task = await createTask(api, session, 'Revisar contrato de alquiler');

  await signInThroughScreen(page, demoUsers.member, demoPassword);
  await page.keyboard.press('Control+k');
  const palette = page.getByRole('dialog', { name: 'Buscar' });
  await palette.getByRole('combobox').fill('contrato');
  const tasks = palette.getByRole('group', { name: 'Tareas' }).getByRole('option');
  await expect(tasks).toHaveText(['Revisar contrato de alquiler']);
  await page.keyboard.press('Enter');
  await expect(page).toHaveURL(new RegExp(`/tasks\\?taskId=${task.publicId}$`));
});

test('completing and reopening show at once and hold once the server has answered', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.member);
  const task = await createTask(api, session, 'Enviar factura');
  await signInThroughScreen(page, demoUsers.member, demoPassword);
  await page.goto('/__e2e/work');
  const status = row(page, 'Enviar factura').getByTestId('status');
  await expect(status).toHaveText('Por hacer');
  const serverStatus = async () => (await myTasks(api, session)).find((t) => t.publicId === task.publicId)?.status;

  for (const [button, path, shown, stored] of [
    ['Completar', `/tasks/${task.publicId}/complete`, 'Hecha', 'done'],
    ['Reabrir', `/tasks/${task.publicId}/reopen`, 'Por hacer', 'todo'],
  ] as const) {
    const release = await holdNext(page, path);
    await row(page, 'Enviar factura').getByRole('button', { name: button }).click();
    await expect(status).toHaveText(shown);
    expect(await serverStatus()).not.toBe(stored);
    release();
    await expect.poll(serverStatus).toBe(stored);
    await expect(status).toHaveText(shown);
  }
  await page.reload();
  await expect(row(page, 'Enviar factura').getByTestId('status')).toHaveText('Por hacer');
});

test('a delete the service refuses takes the task away at once and puts it back in its place', async ({ page, api, demoPassword }) => {
  const session = await api.signIn(demoUsers.member);
  for (const title of ['Primera', 'Segunda', 'Tercera']) await createTask(api, session, title);
  const doomed = (await myTasks(api, session)).find((task) => task.title === 'Segunda')!;

  await signInThroughScreen(page, demoUsers.member, demoPassword);
  await page.goto('/__e2e/work');
  const list = page.getByRole('list', { name: 'Tareas' });
  await expect(row(page, 'Segunda')).toBeVisible();
  const before = await list.getByRole('listitem').allTextContents();

  const release = await holdNext(page, `/tasks/${doomed.publicId}`, {
    status: 503,
    json: { message: 'Service unavailable', errorCode: 'UNAVAILABLE' },
  });

  await row(page, 'Segunda').getByRole('button', { name: 'Eliminar' }).click();
  await expect(row(page, 'Segunda')).toHaveCount(0);
  // The list fetched after the refusal is held too: only the restored cache can bring the task back.
  const releaseList = await holdNext(page, '/tasks/mine');
  release();
  await expect(row(page, 'Segunda')).toBeVisible();
  await expect(list.getByRole('listitem')).toHaveText(before);
  releaseList();
  expect((await myTasks(api, session)).some((task) => task.publicId === doomed.publicId)).toBe(true);
});
