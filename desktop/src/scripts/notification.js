// Replaces the page's Notification interface with one backed by the host's
// desktop notifications.
(() => {
  const host = window.__VORANDELL_HOST__;
  if (!host) return;
  const IS_WINDOWS = __VORANDELL_IS_WINDOWS__;
  let permission = 'default';

  class HostNotification extends EventTarget {
    constructor(title, options = {}) {
      super();
      this.title = String(title);
      this.body = options.body;
      this.tag = options.tag ?? '';
      this.onclick = null;
      this.onclose = null;
      this.onerror = null;
      this.onshow = null;
      host.invoke('plugin:notification|notify', { options: { ...options, title: this.title } }).catch(() => {});
    }
    close() {}
    static get permission() {
      return permission;
    }
    static async requestPermission(callback) {
      const answer = await host.invoke('plugin:notification|request_permission');
      permission = answer === 'prompt' || answer === 'prompt-with-rationale' ? 'default' : answer;
      if (typeof callback === 'function') callback(permission);
      return permission;
    }
  }
  Object.defineProperty(HostNotification, 'maxActions', { value: 0 });
  Object.defineProperty(window, 'Notification', { value: HostNotification, writable: false, configurable: false });

  if (IS_WINDOWS) {
    permission = 'granted';
  } else {
    host.invoke('plugin:notification|is_permission_granted').then(
      (granted) => {
        permission = granted === true ? 'granted' : granted === false ? 'denied' : 'default';
      },
      () => {},
    );
  }
})();
