#include "services/dialog_buttons.h"

#include <gtest/gtest.h>

namespace vorandell {
namespace {

struct ButtonsCase {
    const char* buttons;  // JSON
    std::vector<std::string> labels;
    std::string dismissed;
};

void PrintTo(const ButtonsCase& c, std::ostream* os) { *os << c.buttons; }

class ButtonSets : public ::testing::TestWithParam<ButtonsCase> {};

TEST_P(ButtonSets, MapToLabelsAndTheDismissAnswer) {
    const auto buttons = dialogButtons(nlohmann::json::parse(GetParam().buttons));
    EXPECT_EQ(buttons.labels, GetParam().labels);
    EXPECT_EQ(buttons.dismissed, GetParam().dismissed);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ButtonSets,
    ::testing::Values(ButtonsCase{"null", {"Ok"}, "Ok"}, ButtonsCase{R"("Ok")", {"Ok"}, "Ok"},
                      ButtonsCase{R"("OkCancel")", {"Ok", "Cancel"}, "Cancel"},
                      ButtonsCase{R"("YesNo")", {"Yes", "No"}, "No"},
                      ButtonsCase{R"("YesNoCancel")", {"Yes", "No", "Cancel"}, "Cancel"},
                      ButtonsCase{R"({"OkCustom": "Vale"})", {"Vale"}, "Vale"},
                      ButtonsCase{R"({"OkCancelCustom": ["Actualizar", "Más tarde"]})", {"Actualizar", "Más tarde"},
                                  "Más tarde"},
                      ButtonsCase{R"({"YesNoCancelCustom": ["Sí", "No", "Cancelar"]})", {"Sí", "No", "Cancelar"},
                                  "Cancelar"}));

TEST(ButtonSets, RejectUnknownForms) {
    for (const char* bad : {R"("Maybe")", R"({"OkCancelCustom": ["only one"]})", R"({"OkCustom": ""})",
                            R"({"Unknown": ["a"]})", R"(42)", R"({"OkCustom": "a", "YesNo": 1})"})
        EXPECT_THROW(dialogButtons(nlohmann::json::parse(bad)), std::runtime_error) << bad;
}

}  // namespace
}  // namespace vorandell
