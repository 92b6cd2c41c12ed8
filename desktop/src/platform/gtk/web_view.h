#pragma once

#include "app/context.h"
#include "bridge/dispatcher.h"
#include "platform/platform.h"

#include <webkit/webkit.h>

#include <cstdint>
#include <vector>

namespace vorandell::gtk {

// Creates the main window's web view: persistent data folders for the
// application identifier, the embedded content under the private origin,
// the command bridge and the page scripts. The view keeps pointers to the
// context and dispatcher, which outlive it. With softwareRendering the page
// is drawn without accelerated compositing.
WebKitWebView* createWebView(const AppContext& context, const CommandDispatcher& commands,
                             const std::vector<PageScript>& scripts, bool softwareRendering);

// Delivers a message to a page channel created with new __VORANDELL_HOST__.Channel().
void emitToChannel(WebKitWebView* view, std::uint64_t channel, const nlohmann::json& message);

}  // namespace vorandell::gtk
