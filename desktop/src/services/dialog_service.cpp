/*
 * Shows a native message box for a page command and resolves the reply from the box's callback,
 * once the user has answered. Missing arguments get defaults, while unusable buttons throw before
 * any box is shown.
 */
#include "scripts/page_scripts.h"
#include "services/dialog_buttons.h"
#include "services/services.h"

namespace vorandell {
namespace {

class DialogService final : public HostService {
public:
    std::optional<PageScript> pageScript() const override { return PageScript{std::string(scripts::dialog())}; }

    void setup(const AppContext& context, CommandDispatcher& commands, Platform& platform) override {
        commands.registerCommand("plugin:dialog|message", [&platform, &context](const Invocation& call,
                                                                                ReplyPtr reply) {
            const auto& args = call.args;
            // A field of the wrong type counts as absent, so a numeric title gives the product
            // name.
            auto text = [&](const char* field, const std::string& fallback) {
                auto it = args.find(field);
                return it != args.end() && it->is_string() ? it->get<std::string>() : fallback;
            };
            const auto buttons = dialogButtons(args.value("buttons", nlohmann::json()));
            MessageBoxRequest request{text("title", context.productName), text("message", ""), text("kind", "info"),
                                      buttons.labels, buttons.dismissed};
            // The reply is captured by value because the handler's own copy is gone once it
            // returns.
            platform.showMessageBox(request, [reply](std::string answer) { reply->resolve(answer); });
        });
    }
};

}  // namespace

std::unique_ptr<HostService> dialogService() { return std::make_unique<DialogService>(); }

}  // namespace vorandell
