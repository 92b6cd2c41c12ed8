/*
 * Runs the host's window and web view on GTK 4 and provides its platform services. run() blocks in
 * the GTK main loop; onActivate() builds the window and the view inside it, and exit() ends it by
 * storing a status and quitting. Jobs from runInBackground() run on pool threads, while GTK may be
 * used only from the main thread, so work that touches it has to go through runOnMain(). A failure
 * to create the view is kept in startError_ and thrown by run() once the loop has ended.
 */
#include "app/rendering.h"
#include "platform/gtk/web_view.h"
#include "platform/platform.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

#include <string>

namespace vorandell {
namespace {

class GtkPlatform final : public Platform {
public:
    // At most four jobs run at once and further ones queue. The pool is not exclusive, so threads
    // start on demand.
    GtkPlatform() : workers_(g_thread_pool_new(runJob, nullptr, 4, FALSE, nullptr)) {}
    // Lets queued jobs finish and waits for them, so destruction can block.
    ~GtkPlatform() override { g_thread_pool_free(workers_, FALSE, TRUE); }

    int run(const AppContext& context, const CommandDispatcher& commands,
            const std::vector<PageScript>& scripts) override {
        // GTK's GL renderer on software OpenGL takes seconds to draw the first
        // frame and much memory; a renderer the user chose is kept.
        softwareRendering_ = !hasGpuRenderNode();
        // Has to be set before GTK creates its first renderer.
        if (softwareRendering_) g_setenv("GSK_RENDERER", "cairo", FALSE);
        // Checked here because GtkApplication would end the process itself when no display opens;
        // this way the caller gets an exception.
        if (!gtk_init_check()) throw PlatformError("cannot open a display");
        // Only the addresses are kept, so all three arguments must stay alive while the loop and
        // the view use them.
        context_ = &context;
        commands_ = &commands;
        scripts_ = &scripts;
        // Not unique: a restart starts the next instance while this one ends.
        app_ = gtk_application_new(context.identifier.c_str(), G_APPLICATION_NON_UNIQUE);
        g_signal_connect(app_, "activate", G_CALLBACK(onActivate), this);
        const int status = g_application_run(G_APPLICATION(app_), 0, nullptr);
        g_object_unref(app_);
        // From here on exit() only records a status, as there is no application left to quit.
        app_ = nullptr;
        if (!startError_.empty()) throw PlatformError(startError_);
        // A status given to exit() takes precedence over the loop's own, so exit(3) makes run()
        // return 3.
        return exitStatus_ ? *exitStatus_ : status;
    }

    void runInBackground(std::function<void()> work) override {
        // The pool passes a plain pointer, so the function moves to the heap; runJob() deletes it.
        g_thread_pool_push(workers_, new std::function<void()>(std::move(work)), nullptr);
    }

    void runOnMain(std::function<void()> work) override {
        // Can be called from any thread. The destroy callback frees the function both after it ran
        // and when the loop drops the source unrun.
        g_idle_add_full(G_PRIORITY_DEFAULT, runIdle, new std::function<void()>(std::move(work)),
                        [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
    }

    void sendNotification(const std::string& title, const std::optional<std::string>& body) override {
        GNotification* notification = g_notification_new(title.c_str());
        if (body) g_notification_set_body(notification, body->c_str());
        // Without an id, a notification does not replace an earlier one.
        g_application_send_notification(G_APPLICATION(app_), nullptr, notification);
        g_object_unref(notification);
    }

    void showMessageBox(const MessageBoxRequest& request, std::function<void(std::string)> answered) override {
        const GtkMessageType type = request.kind == "error"     ? GTK_MESSAGE_ERROR
                                    : request.kind == "warning" ? GTK_MESSAGE_WARNING
                                                                : GTK_MESSAGE_INFO;
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GtkWidget* dialog = gtk_message_dialog_new(window_, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
                                                   GTK_BUTTONS_NONE, "%s", request.title.c_str());
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", request.message.c_str());
        // The index serves as the response id: 0 and up are the request's buttons, while GTK's own
        // responses, such as closing with Escape, are negative.
        for (std::size_t i = 0; i < request.buttons.size(); ++i)
            gtk_dialog_add_button(GTK_DIALOG(dialog), request.buttons[i].c_str(), static_cast<int>(i));
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
        G_GNUC_END_IGNORE_DEPRECATIONS
        gtk_window_set_title(GTK_WINDOW(dialog), request.title.c_str());

        // Belongs to the signal connection, whose destroy callback deletes it when the dialog goes
        // away.
        auto* pending = new std::pair<MessageBoxRequest, std::function<void(std::string)>>(request, std::move(answered));
        g_signal_connect_data(dialog, "response", G_CALLBACK(onDialogResponse), pending,
                              [](gpointer p, GClosure*) {
                                  delete static_cast<std::pair<MessageBoxRequest, std::function<void(std::string)>>*>(p);
                              },
                              GConnectFlags(0));
        gtk_window_present(GTK_WINDOW(dialog));
    }

    void emitToChannel(std::uint64_t channel, const nlohmann::json& message) override {
        // Messages sent before the view exists are dropped.
        if (view_) gtk::emitToChannel(view_, channel, message);
    }

    void exit(int status) override {
        exitStatus_ = status;
        if (app_) g_application_quit(G_APPLICATION(app_));
    }

    void restart(const std::filesystem::path& executable) override {
        gchar* argv[] = {const_cast<gchar*>(executable.c_str()), nullptr};
        GError* error = nullptr;
        if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error)) {
            g_warning("cannot restart %s: %s", executable.c_str(), error->message);
            g_error_free(error);
            // The current instance keeps running if the new one cannot be started.
            return;
        }
        exit(0);
    }

private:
    static void runJob(gpointer data, gpointer) {
        std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(data));
        (*job)();
    }

    static gboolean runIdle(gpointer data) {
        (*static_cast<std::function<void()>*>(data))();
        // Runs once. The function is freed by the source's destroy callback, so it must not be
        // deleted here.
        return G_SOURCE_REMOVE;
    }

    static void onDialogResponse(GtkDialog* dialog, int response, gpointer data) {
        auto* pending = static_cast<std::pair<MessageBoxRequest, std::function<void(std::string)>>*>(data);
        const auto& buttons = pending->first.buttons;
        const bool pressed = response >= 0 && static_cast<std::size_t>(response) < buttons.size();
        // With the buttons Yes and No, response 1 answers No and a negative one answers the
        // dismissed text. The answer goes out before the dialog is destroyed, since destroying it
        // releases pending.
        pending->second(pressed ? buttons[static_cast<std::size_t>(response)] : pending->first.dismissed);
        gtk_window_destroy(GTK_WINDOW(dialog));
    }

    static void onActivate(GtkApplication* app, gpointer data) {
        auto* self = static_cast<GtkPlatform*>(data);
        // An application can be activated more than once; a second activation must not build
        // another window.
        if (self->window_) return;
        const auto& config = self->context_->window;
        useOwnIcon(*self->context_);
        self->window_ = GTK_WINDOW(gtk_application_window_new(app));
        gtk_window_set_title(self->window_, config.title.c_str());
        gtk_window_set_default_size(self->window_, config.width, config.height);
        gtk_widget_set_size_request(GTK_WIDGET(self->window_), config.minWidth, config.minHeight);
        gtk_window_set_resizable(self->window_, TRUE);
        gtk_window_set_decorated(self->window_, TRUE);

        self->view_ = gtk::createWebView(*self->context_, *self->commands_, *self->scripts_,
                                         self->softwareRendering_);
        if (!self->view_) {
            // An exception must not pass through GTK's C code, so the message is stored and run()
            // throws it.
            self->startError_ = "the web view cannot be created";
            g_application_quit(G_APPLICATION(app));
            return;
        }
        gtk_window_set_child(self->window_, GTK_WIDGET(self->view_));
        gtk_window_present(self->window_);
        // Needs the window's surface, which exists only once the window has been presented.
        centre(self->window_, config.width, config.height);
        gtk_widget_grab_focus(GTK_WIDGET(self->view_));
    }

    // The package carries its icon in share/icons beside the executable, so a
    // copy unpacked anywhere shows it without being registered with the desktop.
    static void useOwnIcon(const AppContext& context) {
        const auto icons = context.executable.parent_path() / "share" / "icons";
        GtkIconTheme* theme = gtk_icon_theme_get_for_display(gdk_display_get_default());
        gtk_icon_theme_add_search_path(theme, icons.c_str());
        // Named after the identifier, like the launcher, so desktops match window and launcher.
        gtk_window_set_default_icon_name(context.identifier.c_str());
    }

    // GTK 4 leaves placement to the window manager; on X11 the host asks for
    // the centre of the monitor itself so the first frame is where it belongs.
    static void centre(GtkWindow* window, int width, int height) {
#ifdef GDK_WINDOWING_X11
        GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
        GdkDisplay* display = gdk_surface_get_display(surface);
        // The calls below work only on X11 surfaces; on Wayland, placement stays with the
        // compositor.
        if (!GDK_IS_X11_SURFACE(surface)) return;
        GdkMonitor* monitor = gdk_display_get_monitor_at_surface(display, surface);
        if (!monitor) return;
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        const int scale = gdk_surface_get_scale_factor(surface);
        // GDK counts in logical pixels and X11 in device pixels. On a 1920 wide monitor starting
        // at 0, a 1200 wide window gives x = 360, which is sent as 720 at scale 2.
        const int x = area.x + (area.width - width) / 2;
        const int y = area.y + (area.height - height) / 2;
        XMoveWindow(gdk_x11_display_get_xdisplay(display), gdk_x11_surface_get_xid(surface), x * scale, y * scale);
#else
        (void)window;
        (void)width;
        (void)height;
#endif
    }

    GThreadPool* workers_;
    const AppContext* context_ = nullptr;
    const CommandDispatcher* commands_ = nullptr;
    const std::vector<PageScript>* scripts_ = nullptr;
    GtkApplication* app_ = nullptr;
    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    // Empty until exit() is called, so a requested 0 can be told from no request.
    std::optional<int> exitStatus_;
    std::string startError_;
    bool softwareRendering_ = false;
};

}  // namespace

std::unique_ptr<Platform> createPlatform() { return std::make_unique<GtkPlatform>(); }

bool platformIsWindows() { return false; }

// Linux keeps this link to the running binary; read_symlink throws if it cannot be read.
std::filesystem::path currentExecutable() { return std::filesystem::read_symlink("/proc/self/exe"); }

}  // namespace vorandell
