#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>

namespace vorandell::gtk {

// Asks for the text of the page's window.prompt() in a box of the host's own,
// modal to `parent` like the message boxes: the page's message, an entry
// holding the default text, OK (also Enter) and Cancel (also Escape). The page
// stays inside its prompt() call until the box goes away; OK answers the
// entry's text, anything else null.
void askForPromptText(GtkWindow* parent, WebKitScriptDialog* request, const std::string& title);

}  // namespace vorandell::gtk
