/*
 * Builds the WebKit view that shows the client and connects it to the host. Requests under the app
 * scheme go to serveContent(), which reads the content table. Commands arrive in onCommand()
 * through a script message handler, go on to the dispatcher and are answered through a
 * ScriptReply; emitToChannel() pushes messages the other way. Further handlers decide on
 * navigation, downloads, permissions and prompts. Handlers that need the host's context share one
 * ViewState, which createWebView() attaches to the view and which is freed with it.
 */
#include "platform/gtk/web_view.h"

#include "platform/gtk/prompt_dialog.h"
#include "scripts/page_scripts.h"

#include <gio/gio.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace vorandell::gtk {
namespace {

// A script world has its own globals on the same document, so page scripts do not see what is
// defined in this one.
constexpr const char* kBridgeWorld = "vorandell-bridge";
constexpr const char* kBridgeHandler = "vorandell";

// Borrows both objects, so they must outlive the view.
struct ViewState {
    const AppContext* context;
    const CommandDispatcher* commands;
};

std::string originOf(const std::string& uri) {
    auto rest = uri.rfind("blob:", 0) == 0 ? uri.substr(5) : uri;
    auto scheme = rest.find("://");
    if (scheme == std::string::npos) return {};
    return rest.substr(0, rest.find('/', scheme + 3));
}

// ---- embedded content -------------------------------------------------------

void serveContent(WebKitURISchemeRequest* request, gpointer data) {
    const auto* state = static_cast<const ViewState*>(data);
    const std::string uri = webkit_uri_scheme_request_get_uri(request);
    // The scheme handler is called for app addresses of other hosts too. They are turned away
    // before lookup(), which would answer even an unknown path with the entry page.
    if (originOf(uri) != state->context->pageOrigin) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "unknown host");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // lookup() throws when content is missing or corrupt. The exception must stop here, as the
    // caller is C code, and becomes a failed request.
    try {
        auto file = state->context->content->lookup(webkit_uri_scheme_request_get_path(request));
        // WebKit may read the stream after this function has returned, so the bytes move to the
        // heap and are tied to the stream's lifetime.
        auto* bytes = new std::string(std::move(file.bytes));
        GInputStream* stream = g_memory_input_stream_new_from_data(
            bytes->data(), static_cast<gssize>(bytes->size()), [](gpointer) {});
        g_object_set_data_full(G_OBJECT(stream), "vorandell-bytes", bytes,
                               [](gpointer p) { delete static_cast<std::string*>(p); });
        WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(bytes->size()));
        webkit_uri_scheme_response_set_status(response, 200, "OK");
        webkit_uri_scheme_response_set_content_type(response, file.contentType.c_str());
        // fetch() reads the type from the header list, not from the field above.
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_append(headers, "Content-Type", file.contentType.c_str());
        // The response takes over the headers, so they are not freed here.
        webkit_uri_scheme_response_set_http_headers(response, headers);
        webkit_uri_scheme_request_finish_with_response(request, response);
        g_object_unref(response);
        g_object_unref(stream);
    } catch (const std::exception& e) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, e.what());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
    }
}

// ---- command bridge ---------------------------------------------------------

class ScriptReply final : public Reply {
public:
    // The answer may come after onCommand() has returned, so both objects are referenced. The
    // context is needed to create the returned value.
    ScriptReply(WebKitScriptMessageReply* reply, JSCContext* context)
        : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
    ~ScriptReply() override {
        // Without this, a command dropped unanswered would leave the caller in the page waiting.
        if (!answered()) webkit_script_message_reply_return_error_message(reply_, "the host gave no answer");
        webkit_script_message_reply_unref(reply_);
        g_object_unref(context_);
    }

protected:
    void sendValue(const nlohmann::json& value) override {
        // The value goes over as JSON text in one JavaScript string.
        JSCValue* text = jsc_value_new_string(context_, value.dump().c_str());
        webkit_script_message_reply_return_value(reply_, text);
        g_object_unref(text);
    }
    void sendError(const std::string& message) override {
        webkit_script_message_reply_return_error_message(reply_, message.c_str());
    }

private:
    WebKitScriptMessageReply* reply_;
    JSCContext* context_;
};

// Takes a JSON text such as {"command": "plugin:updater|check", "args": {}} and hands it to the
// dispatcher. TRUE tells WebKit that the reply is taken care of, even when it comes later.
gboolean onCommand(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
    auto* view = static_cast<WebKitWebView*>(data);
    const auto* state = static_cast<const ViewState*>(g_object_get_data(G_OBJECT(view), "vorandell-state"));
    auto answer = std::make_shared<ScriptReply>(reply, jsc_value_get_context(message));

    char* raw = jsc_value_is_string(message) ? jsc_value_to_string(message) : nullptr;
    // Parses without exceptions. A message that is not a string is read as empty text, which is
    // discarded and so rejected below.
    auto call = nlohmann::json::parse(raw ? raw : "", nullptr, false);
    g_free(raw);
    if (call.is_discarded() || !call.is_object() || !call.contains("command") || !call["command"].is_string()) {
        answer->reject("malformed command call");
        return TRUE;
    }
    const char* uri = webkit_web_view_get_uri(view);
    Invocation invocation;
    invocation.window = state->context->window.label;
    // The origin comes from the address the view has loaded and not from the message, so the
    // caller cannot state its own. Without an address it is empty.
    invocation.origin = originOf(uri ? uri : "");
    // The relay that posts here is injected only into the top frame.
    invocation.mainFrame = true;
    invocation.command = call["command"].get<std::string>();
    invocation.args = call.value("args", nlohmann::json::object());
    state->commands->dispatch(invocation, answer);
    return TRUE;
}

// ---- navigation -------------------------------------------------------------

bool staysInside(const std::string& uri, const std::string& pageOrigin) {
    // The page's own blob addresses pass too, since originOf() looks inside them.
    return originOf(uri) == pageOrigin || uri.rfind("about:", 0) == 0 || uri.rfind("data:", 0) == 0;
}

void openOutside(const std::string& uri) {
    // Only web and mail addresses reach the desktop's default applications; others are dropped
    // silently.
    if (uri.rfind("http://", 0) != 0 && uri.rfind("https://", 0) != 0 && uri.rfind("mailto:", 0) != 0) return;
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
        g_warning("cannot open %s: %s", uri.c_str(), error->message);
        g_error_free(error);
    }
}

// Returning TRUE means the decision was made here; FALSE leaves it to WebKit.
gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer) {
    const auto* state = static_cast<const ViewState*>(g_object_get_data(G_OBJECT(view), "vorandell-state"));
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
        auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        // A new window is never opened, even for the page's own origin; its address goes to
        // openOutside() instead.
        if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && staysInside(uri, state->context->pageOrigin)) {
            webkit_policy_decision_use(decision);
        } else {
            webkit_policy_decision_ignore(decision);
            openOutside(uri);
        }
        return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        // Content the view cannot show becomes a download, which then reaches onDownloadStarted().
        if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
            webkit_policy_decision_download(decision);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// Downloads land in the user's download folder and open in their default
// application, since the view itself never leaves the host's content.
void onDownloadStarted(WebKitNetworkSession*, WebKitDownload* download, gpointer) {
    // The plus sign turns the lambda into the plain function pointer that G_CALLBACK can cast.
    g_signal_connect(download, "decide-destination",
                     G_CALLBACK(+[](WebKitDownload* d, const char* suggested, gpointer) -> gboolean {
                         // Null when no download folder is configured; the home folder is used
                         // then.
                         const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
                         // Keeps just the last part of the suggestion, so a/b.txt is stored as
                         // b.txt; a missing or empty one becomes download.
                         char* name = g_path_get_basename(suggested && *suggested ? suggested : "download");
                         char* path = g_build_filename(folder ? folder : g_get_home_dir(), name, nullptr);
                         webkit_download_set_allow_overwrite(d, FALSE);
                         webkit_download_set_destination(d, path);
                         g_free(path);
                         g_free(name);
                         return TRUE;
                     }),
                     nullptr);
    g_signal_connect(download, "finished", G_CALLBACK(+[](WebKitDownload* d, gpointer) {
                         const char* destination = webkit_download_get_destination(d);
                         if (!destination) return;
                         char* uri = g_filename_to_uri(destination, nullptr, nullptr);
                         if (uri) g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
                         g_free(uri);
                     }),
                     nullptr);
}

// Voice notes record from the microphone; camera and other devices stay off.
gboolean onPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
        // A request for sound and video together is denied as well.
        if (webkit_user_media_permission_is_for_audio_device(media) &&
            !webkit_user_media_permission_is_for_video_device(media)) {
            webkit_permission_request_allow(request);
            return TRUE;
        }
    }
    webkit_permission_request_deny(request);
    return TRUE;
}

// WebKit would draw its prompt inside the view, where the page still receives
// the key releases typed into it; the host's box is a window modal to the main
// one, like the message boxes that stand in for alert and confirm. Other
// dialogs (leaving the page) keep WebKit's handling.
gboolean onScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer) {
    if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_PROMPT) return FALSE;
    GtkRoot* window = gtk_widget_get_root(GTK_WIDGET(view));
    // A view outside a window has no parent for the box, so WebKit handles the prompt itself.
    if (!GTK_IS_WINDOW(window)) return FALSE;
    const auto* state = static_cast<const ViewState*>(g_object_get_data(G_OBJECT(view), "vorandell-state"));
    // Returns at once; the box holds its own reference to the dialog and answers it later.
    askForPromptText(GTK_WINDOW(window), dialog, state->context->productName);
    return TRUE;
}

// Gives base/identifier/leaf, where leaf may name a folder or a file.
std::string dataFolder(const char* base, const AppContext& context, const char* leaf) {
    char* path = g_build_filename(base, context.identifier.c_str(), leaf, nullptr);
    std::string result(path);
    g_free(path);
    return result;
}

}  // namespace

WebKitWebView* createWebView(const AppContext& context, const CommandDispatcher& commands,
                             const std::vector<PageScript>& scripts, bool softwareRendering) {
    // The view owns this from the g_object_set_data_full() call below. The scheme handler merely
    // borrows it, hence its null destroy callback.
    auto* state = new ViewState{&context, &commands};

    WebKitWebContext* webContext = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(webContext, "app", serveContent, state, nullptr);
    // WebKit then treats the scheme like https, which matters for features kept to secure
    // contexts, such as microphone capture.
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(webContext), "app");

    // Local storage and IndexedDB live under the identifier so they survive
    // restarts and updates; storage is keyed by origin, which never changes.
    const auto dataDir = dataFolder(g_get_user_data_dir(), context, "webview");
    const auto cacheDir = dataFolder(g_get_user_cache_dir(), context, "webview");
    WebKitNetworkSession* session = webkit_network_session_new(dataDir.c_str(), cacheDir.c_str());
    // The renewal cookie comes from the API's origin, a third party to the page.
    webkit_network_session_set_itp_enabled(session, FALSE);
    WebKitCookieManager* cookies = webkit_network_session_get_cookie_manager(session);
    webkit_cookie_manager_set_accept_policy(cookies, WEBKIT_COOKIE_POLICY_ACCEPT_ALWAYS);
    const auto cookieFile = dataFolder(g_get_user_data_dir(), context, "cookies.sqlite");
    // Without a file, cookies would last only as long as the process.
    webkit_cookie_manager_set_persistent_storage(cookies, cookieFile.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_signal_connect(session, "download-started", G_CALLBACK(onDownloadStarted), nullptr);

    const std::string pagePattern = context.pageOrigin + "/*";
    // Limits script injection to documents of the page's origin. WebKit expects the list to end
    // with null.
    const char* allowList[] = {pagePattern.c_str(), nullptr};
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // Adds a script that runs in the top frame before the page's own scripts; a null world means
    // the page's world. The source is copied because a string_view need not end in a NUL.
    auto addScript = [&](std::string_view source, const char* world) {
        std::string text(source);
        WebKitUserScript* script =
            world ? webkit_user_script_new_for_world(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, allowList,
                                                     nullptr)
                  : webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                           WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
    };
    // Registered for the bridge world alone, so the relay can post to the host while page scripts
    // cannot do so directly.
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeHandler, kBridgeWorld);
    addScript(scripts::bridgeRelay(), kBridgeWorld);
    addScript(scripts::bridge(), nullptr);
    // Added after the bridge, so it is already in place when these run.
    for (const auto& script : scripts) addScript(script.source, nullptr);

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    // Lets the page ask for the microphone; onPermissionRequest() then decides.
    webkit_settings_set_enable_media_stream(settings, TRUE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    // Accelerated compositing on software OpenGL gives the web process a GL
    // context of its own: measured a third slower to first paint and about
    // 75 MiB more memory over the process tree.
    if (softwareRendering)
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    if (const char* console = std::getenv("VORANDELL_CONSOLE_STDOUT"); console && *console == '1')
        webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);

    // The web context, session and content manager can be set only at construction.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", webContext, "network-session",
                                              session, "user-content-manager", content, "settings", settings,
                                              nullptr));
    g_object_set_data_full(G_OBJECT(view), "vorandell-state", state,
                           [](gpointer p) { delete static_cast<ViewState*>(p); });
    // The handler name is the signal's detail, so only messages to that handler arrive. The view
    // goes along as data because the signal comes from the content manager.
    g_signal_connect(content, std::string("script-message-with-reply-received::").append(kBridgeHandler).c_str(),
                     G_CALLBACK(onCommand), view);
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
    g_signal_connect(view, "permission-request", G_CALLBACK(onPermissionRequest), nullptr);
    g_signal_connect(view, "script-dialog", G_CALLBACK(onScriptDialog), nullptr);

    g_object_unref(settings);
    g_object_unref(content);
    g_object_unref(session);
    g_object_unref(webContext);

    // Loading starts last, so the first page finds the scripts and handlers in place. The returned
    // view is still a floating reference, which the window takes over when the view becomes its
    // child.
    webkit_web_view_load_uri(view, context.entryUrl.c_str());
    return view;
}

// Runs in the bridge world, the same one as the relay. Channel 7 with {"a":1} becomes the call
// __vorandellEmit(7,{"a":1}). The result is not awaited.
void emitToChannel(WebKitWebView* view, std::uint64_t channel, const nlohmann::json& message) {
    const auto script = "__vorandellEmit(" + std::to_string(channel) + "," + message.dump() + ")";
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, kBridgeWorld, "vorandell:bridge", nullptr, nullptr,
                                        nullptr);
}

}  // namespace vorandell::gtk
