// Replaces the page's alert and confirm with native message boxes. Both answer
// asynchronously: confirm returns a promise of true or false.
(() => {
  const host = window.__VORANDELL_HOST__;
  if (!host) return;
  window.alert = (message) =>
    host.invoke('plugin:dialog|message', { message: String(message ?? '') }).then(() => undefined);
  window.confirm = (message) =>
    host
      .invoke('plugin:dialog|message', { message: String(message ?? ''), buttons: 'OkCancel' })
      .then((answer) => answer === 'Ok');
})();
