/*
 * Plays the desktop notification service on the session bus so tests can see what was shown. A
 * dedicated thread owns the bus connection and runs a main loop, whose callbacks answer method
 * calls and store each notification. The mutex and condition variable carry the results to the
 * test thread. Construction waits until the bus name is won or lost, and destruction stops the
 * loop and joins the thread.
 */
#include "notification_sink.h"

#include <gio/gio.h>

namespace vorandell::test {
namespace {

// The argument order here is the contract for onMethod, which picks Notify's parameters by
// position: 0 is the application, 3 the summary and 4 the body.
constexpr const char* kInterface = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

void onMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
              GDBusMethodInvocation* invocation, gpointer data) {
    auto* sink = static_cast<NotificationSink*>(data);
    const std::string name(method);
    if (name == "Notify") {
        const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        guint32 replaces = 0;
        // The "&s" format lends a pointer into parameters instead of copying, so these strings
        // must not be freed.
        g_variant_get_child(parameters, 0, "&s", &app);
        g_variant_get_child(parameters, 1, "u", &replaces);
        g_variant_get_child(parameters, 2, "&s", &icon);
        g_variant_get_child(parameters, 3, "&s", &summary);
        g_variant_get_child(parameters, 4, "&s", &body);
        sink->record({app, summary, body});
        static guint32 next = 0;
        // Incrementing first makes 1 the first id, since 0 is not a valid notification id. The
        // counter is static, so numbering continues across sinks in one process.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++next));
    } else if (name == "GetCapabilities") {
        const gchar* capabilities[] = {"body", "actions", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
    } else if (name == "GetServerInformation") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "sink", "tests", "1", "1.2"));
    } else {
        // CloseNotification ends up here and gets an empty reply, so its caller is not left
        // waiting.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

}  // namespace

// The thread starts in the initialiser list, so the members serve uses must be initialised before
// thread_. If ten seconds pass without a result, construction finishes anyway with owned_ not yet
// decided.
NotificationSink::NotificationSink() : thread_([this] { serve(); }) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return settled_; });
}

NotificationSink::~NotificationSink() {
    {
        std::lock_guard lock(mutex_);
        if (loop_) g_main_loop_quit(static_cast<GMainLoop*>(loop_));
    }
    // Joining happens outside the lock because callbacks on the service thread take the same mutex
    // and could otherwise deadlock with this one.
    thread_.join();
}

void NotificationSink::serve() {
    GMainContext* context = g_main_context_new();
    // GDBus delivers calls and name events to the context that is the thread's default at
    // registration. Without this push they would go to the global context, which this thread does
    // not run.
    g_main_context_push_thread_default(context);
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    {
        std::lock_guard lock(mutex_);
        loop_ = loop;
    }
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    guint owner = 0;
    guint object = 0;
    GDBusNodeInfo* node = nullptr;
    if (bus) {
        node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
        static const GDBusInterfaceVTable vtable{onMethod, nullptr, nullptr, {}};
        // The object is registered before the name is requested, so a client that finds the name
        // also finds the object.
        object = g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &vtable, this,
                                                   nullptr, nullptr);
        owner = g_bus_own_name_on_connection(
            bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, gpointer data) { static_cast<NotificationSink*>(data)->markOwned(true); },
            [](GDBusConnection*, const gchar*, gpointer data) { static_cast<NotificationSink*>(data)->markOwned(false); }, this,
            nullptr);
    } else {
        // Settles at once when there is no session bus, sparing the constructor its ten second
        // wait. The loop still runs, so shutdown takes the same path.
        markOwned(false);
    }
    g_main_loop_run(loop);
    // Ids of 0 and null pointers mark steps that were not reached, so only what was set up is
    // undone. The connection is released after everything that depends on it.
    if (owner) g_bus_unown_name(owner);
    if (object) g_dbus_connection_unregister_object(bus, object);
    if (node) g_dbus_node_info_unref(node);
    if (bus) g_object_unref(bus);
    g_main_loop_unref(loop);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
}

// settled_ means an answer is known and owned_ says which one, so failing to get the name also
// ends the constructor's wait.
void NotificationSink::markOwned(bool owned) {
    std::lock_guard lock(mutex_);
    owned_ = owned;
    settled_ = true;
    changed_.notify_all();
}

void NotificationSink::record(Shown shown) {
    std::lock_guard lock(mutex_);
    shown_.push_back(std::move(shown));
    changed_.notify_all();
}

// Returns a copy of everything recorded so far, even when the timeout passes first. The list can
// be shorter or longer than count, so callers must check its size.
std::vector<NotificationSink::Shown> NotificationSink::waitFor(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return shown_.size() >= count; });
    return shown_;
}

}  // namespace vorandell::test
