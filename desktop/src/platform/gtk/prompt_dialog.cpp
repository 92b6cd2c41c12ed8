#include "platform/gtk/prompt_dialog.h"

namespace vorandell::gtk {
namespace {

constexpr const char* kRequest = "vorandell-prompt-request";

void onResponse(GtkWidget* box, int response, gpointer entry) {
    if (response == GTK_RESPONSE_OK) {
        auto* request = static_cast<WebKitScriptDialog*>(g_object_get_data(G_OBJECT(box), kRequest));
        webkit_script_dialog_prompt_set_text(request, gtk_editable_get_text(GTK_EDITABLE(entry)));
    }
    gtk_window_destroy(GTK_WINDOW(box));
}

// However the box goes (a button, Escape, or the main window closing with
// it), the page gets its answer exactly once and is never left waiting.
void onDestroy(GtkWidget*, gpointer data) {
    auto* request = static_cast<WebKitScriptDialog*>(data);
    webkit_script_dialog_close(request);
    webkit_script_dialog_unref(request);
}

}  // namespace

void askForPromptText(GtkWindow* parent, WebKitScriptDialog* request, const std::string& title) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    // The page's message is shown as plain text, never as markup.
    GtkWidget* box = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                            GTK_MESSAGE_QUESTION, GTK_BUTTONS_OK_CANCEL, "%s",
                                            webkit_script_dialog_get_message(request));
    GtkWidget* entry = gtk_entry_new();
    gtk_box_append(GTK_BOX(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box))), entry);
    gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    G_GNUC_END_IGNORE_DEPRECATIONS
    const char* defaultText = webkit_script_dialog_prompt_get_default_text(request);
    gtk_editable_set_text(GTK_EDITABLE(entry), defaultText ? defaultText : "");
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_window_set_title(GTK_WINDOW(box), title.c_str());

    webkit_script_dialog_ref(request);
    g_object_set_data(G_OBJECT(box), kRequest, request);
    g_signal_connect(box, "destroy", G_CALLBACK(onDestroy), request);
    g_signal_connect(box, "response", G_CALLBACK(onResponse), entry);
    gtk_window_present(GTK_WINDOW(box));
    gtk_widget_grab_focus(entry);
}

}  // namespace vorandell::gtk
