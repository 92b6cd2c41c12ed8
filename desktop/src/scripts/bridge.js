// Page-world half of the command bridge: window.__VORANDELL_HOST__ is how the
// web client detects the host and calls its commands. Calls travel as DOM
// events to the relay, which lives in an isolated script world the page
// cannot touch and only exists in the top frame of the host's own content.
(() => {
  if (window.__VORANDELL_HOST__) return;
  let nextId = 1;
  const pending = new Map();
  const channels = new Map();

  document.addEventListener('vorandell:answer', (event) => {
    const answer = JSON.parse(event.detail);
    const call = pending.get(answer.id);
    if (!call) return;
    pending.delete(answer.id);
    if ('error' in answer) call.reject(answer.error);
    else call.resolve(answer.value === undefined ? null : JSON.parse(answer.value));
  });
  document.addEventListener('vorandell:event', (event) => {
    const { channel, message } = JSON.parse(event.detail);
    channels.get(channel)?.(message);
  });

  class Channel {
    constructor(onmessage) {
      this.id = nextId++;
      this.onmessage = onmessage;
      channels.set(this.id, (message) => this.onmessage?.(message));
    }
    toJSON() {
      return { __channel__: this.id };
    }
  }

  // The relay may start before or after this script: calls wait until it
  // has said it is listening.
  let relayReady = false;
  const queued = [];
  const send = (detail) => document.dispatchEvent(new CustomEvent('vorandell:invoke', { detail }));
  document.addEventListener('vorandell:relay-ready', () => {
    if (relayReady) return;
    relayReady = true;
    queued.splice(0).forEach(send);
  });
  document.dispatchEvent(new CustomEvent('vorandell:bridge-hello'));

  const invoke = (command, args = {}) =>
    new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject });
      const detail = JSON.stringify({ id, command, args });
      if (relayReady) send(detail);
      else queued.push(detail);
    });

  Object.defineProperty(window, '__VORANDELL_HOST__', {
    value: Object.freeze({ invoke, Channel }),
    writable: false,
    configurable: false,
  });
})();
