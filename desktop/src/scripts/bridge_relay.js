// Isolated-world half of the command bridge (see bridge.js).
(() => {
  const handler = window.webkit.messageHandlers.vorandell;
  const answer = (detail) =>
    document.dispatchEvent(new CustomEvent('vorandell:answer', { detail: JSON.stringify(detail) }));
  document.addEventListener('vorandell:invoke', (event) => {
    let call;
    try {
      call = JSON.parse(event.detail);
    } catch {
      return;
    }
    handler.postMessage(JSON.stringify({ command: call.command, args: call.args ?? {} })).then(
      (value) => answer({ id: call.id, value }),
      (error) => answer({ id: call.id, error: String(error?.message ?? error) }),
    );
  });
  const ready = () => document.dispatchEvent(new CustomEvent('vorandell:relay-ready'));
  document.addEventListener('vorandell:bridge-hello', ready);
  ready();
  window.__vorandellEmit = (channel, message) =>
    document.dispatchEvent(new CustomEvent('vorandell:event', { detail: JSON.stringify({ channel, message }) }));
})();
