/*
 * Turns the page's description of dialog buttons into labels in display order plus the answer for
 * a box closed without a press. Fixed kinds carry their own labels, custom kinds pass theirs
 * through customLabels, and anything unrecognised throws.
 */
#include "services/dialog_buttons.h"

#include <stdexcept>

namespace vorandell {
namespace {

std::vector<std::string> customLabels(const nlohmann::json& value, std::size_t count) {
    std::vector<std::string> labels;
    if (count == 1 && value.is_string()) labels.push_back(value.get<std::string>());
    // Labels that are not strings are skipped, so ["Yes", 5] with count 2 yields one label and
    // fails the size check below.
    if (value.is_array() && value.size() == count)
        for (const auto& label : value)
            if (label.is_string()) labels.push_back(label.get<std::string>());
    if (labels.size() != count) throw std::runtime_error("custom dialog buttons need " + std::to_string(count) + " labels");
    for (const auto& label : labels)
        if (label.empty()) throw std::runtime_error("a dialog button label is empty");
    return labels;
}

}  // namespace

DialogButtons dialogButtons(const nlohmann::json& buttons) {
    if (buttons.is_null()) return {{"Ok"}, "Ok"};
    if (buttons.is_string()) {
        const auto kind = buttons.get<std::string>();
        if (kind == "Ok") return {{"Ok"}, "Ok"};
        if (kind == "OkCancel") return {{"Ok", "Cancel"}, "Cancel"};
        if (kind == "YesNo") return {{"Yes", "No"}, "No"};
        if (kind == "YesNoCancel") return {{"Yes", "No", "Cancel"}, "Cancel"};
        throw std::runtime_error("unknown dialog buttons " + kind);
    }
    if (buttons.is_object() && buttons.size() == 1) {
        const auto& kind = buttons.begin().key();
        const auto& value = buttons.begin().value();
        // Zero marks an unknown key and falls through to the final throw.
        std::size_t count = kind == "OkCustom" ? 1 : kind == "OkCancelCustom" ? 2 : kind == "YesNoCancelCustom" ? 3 : 0;
        if (count > 0) {
            auto labels = customLabels(value, count);
            // Copied before labels is moved from, since the braces evaluate left to right.
            auto dismissed = labels.back();
            return {std::move(labels), std::move(dismissed)};
        }
    }
    throw std::runtime_error("unknown dialog buttons " + buttons.dump());
}

}  // namespace vorandell
