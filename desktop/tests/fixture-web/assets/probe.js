// Probe page for the host's window tests. Each step prints one line
// "PROBE {json}" to the console (the tests run the host with console output on
// stdout) and some steps wait for the test to act on the window.
const host = window.__VORANDELL_HOST__;
const report = (step, data = {}) =>
  console.log('PROBE ' + JSON.stringify({ step, path: location.pathname, ...data }));
const settle = (promise) =>
  promise.then(
    (value) => ({ ok: value }),
    (error) => ({ error: String(error) }),
  );
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(test, ms) {
  for (let waited = 0; !test() && waited < ms; waited += 50) await sleep(50);
  return test();
}

// An inner frame of the host's own content must not reach the bridge.
function frameProbe() {
  return new Promise((resolve) => {
    const frame = document.createElement('iframe');
    frame.srcdoc = '<p>frame</p>';
    frame.onload = () => {
      const inner = frame.contentWindow;
      resolve({
        bridge: Boolean(inner.__VORANDELL_HOST__),
        handler: Boolean(inner.webkit?.messageHandlers?.vorandell),
      });
      frame.remove();
    };
    document.body.append(frame);
  });
}

// Whether a module worker of the host's own content can write WebP (the client's images are
// made small that way before upload).
function webpInWorker() {
  return new Promise((resolve) => {
    const worker = new Worker('/assets/webp-worker.js', { type: 'module' });
    worker.onmessage = (event) => {
      resolve(event.data);
      worker.terminate();
    };
    worker.onerror = (event) => resolve({ error: String(event.message) });
    worker.postMessage({});
  });
}

// A rich-text area with one word selected and a link button that does what the
// client's editor does: keep the selection while the button is pressed, ask for
// the address with prompt(), put the selection back and link it only to an
// http, https, mailto or tel address. Reports each answer, the text that was
// selected and the area's HTML; returns the centres of the word and the button.
const LINK_TARGET = /^(?:https?|mailto|tel):/i;
const BARE_SCHEME = /^[a-z]+:\/*$/i;

function linkEditor() {
  const area = document.createElement('div');
  area.id = 'editor';
  area.contentEditable = 'true';
  area.innerHTML = '<p>Read the manual first</p>';
  const button = document.createElement('button');
  button.textContent = 'Link';
  document.body.append(button, area);

  const select = (range) => {
    area.focus();
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  };
  const word = document.createRange();
  word.setStart(area.firstChild.firstChild, 'Read the '.length);
  word.setEnd(area.firstChild.firstChild, 'Read the manual'.length);
  select(word);

  button.addEventListener('mousedown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    const selection = getSelection();
    const saved = selection.rangeCount > 0 ? selection.getRangeAt(0).cloneRange() : null;
    // Read now: linking splits the text the range points into.
    const selected = saved?.toString() ?? '';
    const answer = window.prompt('Dirección del enlace', 'https://');
    const address = answer?.trim() ?? '';
    if (saved) select(saved);
    if (LINK_TARGET.test(address) && !BARE_SCHEME.test(address)) document.execCommand('createLink', false, address);
    report('link', { answer, selected, html: area.innerHTML });
  });
  const centre = (box) => ({ x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) });
  return { word: centre(word.getBoundingClientRect()), button: centre(button.getBoundingClientRect()) };
}

async function entry() {
  const initialWidth = innerWidth;
  await waitFor(() => Notification.permission !== 'default', 10000);
  report('bridge', {
    notificationPermission: Notification.permission,
    version: await settle(host.invoke('plugin:app|version')),
    granted: await settle(host.invoke('plugin:notification|is_permission_granted')),
    notify: await settle(new Promise((resolve) => resolve(new Notification('Probe', { body: 'hello' }))).then(() => true)),
    refused: await settle(host.invoke('plugin:fs|read_file', { path: '/etc/passwd' })),
    malformed: await settle(host.invoke('not a command')),
    frame: await frameProbe(),
    webp: await webpInWorker(),
  });

  report('dialog-open');
  const answer = await settle(
    host.invoke('plugin:dialog|message', {
      title: 'Probe question',
      message: 'Press Return',
      kind: 'info',
      buttons: { OkCancelCustom: ['Actualizar', 'Más tarde'] },
    }),
  );
  report('dialog', { answer });

  const pending = window.confirm('Probe confirm');
  report('confirm-open', { pending: pending instanceof Promise });
  report('confirm', { answer: await pending });

  const check = await settle(host.invoke('plugin:updater|check'));
  report('update-check', check);
  if (check.ok) {
    const events = [];
    const channel = new host.Channel((event) => events.push(event.event));
    const install = await settle(
      host.invoke('plugin:updater|download_and_install', { rid: check.ok.rid, onEvent: channel }),
    );
    report('update-install', { install, events: [...new Set(events)] });
    if ('ok' in install) {
      report('restarting');
      await host.invoke('plugin:process|restart');
      return;
    }
  }

  // The link button works while the page waits for the resize.
  report('waiting-resize', { width: innerWidth, height: innerHeight, link: linkEditor() });
  await new Promise((resolve) => {
    const check = () => innerWidth < initialWidth && resolve();
    addEventListener('resize', check);
    check();
  });
  report('resized');
  location.href = '/tasks?taskId=7';
}

async function deepRoute() {
  if (!sessionStorage.getItem('probe.reloaded')) {
    sessionStorage.setItem('probe.reloaded', '1');
    location.reload();
    return;
  }
  const width = innerWidth;
  report('deep', { search: location.search });
  // Stays until the test has read the window's size and widens it.
  await new Promise((resolve) => {
    const check = () => innerWidth > width && resolve();
    addEventListener('resize', check);
    check();
  });
  await host.invoke('plugin:process|exit', { code: 0 });
}

function photoFromWorker() {
  return new Promise((resolve, reject) => {
    const worker = new Worker('/assets/photo-worker.js', { type: 'module' });
    worker.onmessage = (event) => {
      worker.terminate();
      if (event.data.error) reject(new Error(event.data.error));
      else resolve(event.data);
    };
    worker.onerror = (event) => reject(new Error(String(event.message)));
    worker.postMessage({});
  });
}

// With a server address from the host: sign in with the password typed into a prompt, prepare a
// photo in a module worker and attach it to a new reminder's note the way the client does
// (presign, PUT straight to storage, register), then read the stored file back.
async function uploadToService(api) {
  const call = async (method, path, body, session) => {
    const headers = { Accept: 'application/json' };
    if (body !== undefined) headers['Content-Type'] = 'application/json';
    if (session) {
      headers.Authorization = `Bearer ${session.accessToken}`;
      headers['x-tenant-id'] = session.tenantPublicId;
    }
    const response = await fetch(api + path, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
    const text = await response.text();
    if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${text}`);
    return text ? JSON.parse(text).data : null;
  };
  const password = window.prompt('Contraseña', '');
  const session = await call('POST', '/auth/login', { email: 'owner@example.com', password });
  const reminder = await call(
    'POST', '/reminders',
    { title: 'Foto de la obra', dueAtUtc: new Date(Date.now() + 86_400_000).toISOString(), timezone: 'Europe/Madrid' },
    session,
  );
  const { webp, originalType, originalBytes, file } = await photoFromWorker();
  const filename = webp ? 'obra.webp' : originalType === 'image/jpeg' ? 'obra.jpg' : 'obra.png';
  const base = `/reminders/${reminder.publicId}/notes`;
  const upload = await call('POST', `${base}/attachments/presign`, { filename, contentType: file.type, sizeBytes: file.size }, session);
  const put = await fetch(upload.uploadUrl, { method: 'PUT', headers: { 'Content-Type': file.type }, body: file });
  if (!put.ok) throw new Error(`PUT: ${put.status} ${await put.text()}`);
  const note = await call(
    'POST', base,
    { body: '<p>Desde el escritorio</p>', attachments: [{ key: upload.key, filename, contentType: file.type, sizeBytes: file.size }] },
    session,
  );
  const stored = note.attachments[0];
  const { downloadUrl } = await call('GET', `${base}/attachments/${stored.publicId}/download`, undefined, session);
  const bytes = new Uint8Array(await (await fetch(downloadUrl)).arrayBuffer());
  const ascii = (from, to) => String.fromCharCode(...bytes.slice(from, to));
  return {
    webp,
    originalType,
    originalBytes,
    sentBytes: file.size,
    stored,
    downloaded: { bytes: bytes.length, riff: ascii(0, 4), webp: ascii(8, 12), jpeg: bytes[0] === 0xff && bytes[1] === 0xd8 },
  };
}

async function main() {
  // Counts starts of the program, not loads of deep routes.
  const runs = Number(localStorage.getItem('probe.runs') ?? '0');
  if (location.pathname === '/') localStorage.setItem('probe.runs', String(runs + 1));
  const style = await fetch('/assets/probe.css');
  report('load', {
    runs,
    host: Boolean(host),
    lang: document.documentElement.lang,
    title: document.title,
    page: document.getElementById('root')?.dataset.page ?? null,
    styleType: style.headers.get('content-type'),
    notificationPermission: Notification.permission,
    width: innerWidth,
    height: innerHeight,
  });
  if (!host) return;
  if (window.__VORANDELL_API_URL__) {
    report('upload', await settle(uploadToService(window.__VORANDELL_API_URL__)));
    await host.invoke('plugin:process|exit', { code: 0 });
    return;
  }
  if (location.pathname === '/') await entry();
  else await deepRoute();
}

main().catch((error) => report('error', { message: String(error) }));
