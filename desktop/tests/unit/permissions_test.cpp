/*
 * Exercises the permission table taken from the embedded configuration, first by asking it
 * directly and then through a dispatcher that enforces it. The parameterised cases call allows
 * with window and command pairs. The fixture puts the same table behind a CommandDispatcher with
 * stub handlers, sends invocations through it and reads the outcome from a RecordingReply. Its
 * shared call counter shows whether a handler ran, which separates a refusal made before the
 * handler from a failure inside it.
 */
#include "app/context.h"
#include "bridge/dispatcher.h"

#include <gtest/gtest.h>

namespace vorandell {
namespace {

// The tests call resolve and reject on the base class, and these two hooks catch what it lets
// through. Both optionals start empty, so an unanswered reply differs from one answered with a
// JSON null.
class RecordingReply final : public Reply {
public:
    std::optional<nlohmann::json> value;
    std::optional<std::string> error;

protected:
    void sendValue(const nlohmann::json& v) override { value = v; }
    void sendError(const std::string& e) override { error = e; }
};

// The table the product ships with, read from the embedded configuration.
PermissionTable shippedTable() {
    return PermissionTable::fromJson(nlohmann::json::parse(embeddedConfig())["permissions"]);
}

struct GrantCase {
    const char* window;
    const char* command;
    bool allowed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GrantCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.window << ' ' << c.command; }

class ShippedPermissions : public ::testing::TestWithParam<GrantCase> {};

TEST_P(ShippedPermissions, GrantExactlyTheListedCommands) {
    EXPECT_EQ(shippedTable().allows(GetParam().window, GetParam().command), GetParam().allowed)
        << GetParam().window << " " << GetParam().command;
}

// For main, notification commands pass whatever their name, as the made-up anything_else shows,
// while dialog commands pass one by one: message, open and save do, ask does not. A bare plugin
// name and a literal asterisk are refused as requests, and so are an unlisted window and an empty
// one.
INSTANTIATE_TEST_SUITE_P(
    Commands, ShippedPermissions,
    ::testing::Values(GrantCase{"main", "plugin:dialog|message", true}, GrantCase{"main", "plugin:dialog|open", true},
                      GrantCase{"main", "plugin:dialog|save", true}, GrantCase{"main", "plugin:dialog|ask", false},
                      GrantCase{"main", "plugin:notification|notify", true},
                      GrantCase{"main", "plugin:notification|is_permission_granted", true},
                      GrantCase{"main", "plugin:notification|request_permission", true},
                      GrantCase{"main", "plugin:notification|anything_else", true},
                      GrantCase{"main", "plugin:process|exit", true}, GrantCase{"main", "plugin:process|restart", true},
                      GrantCase{"main", "plugin:updater|check", true},
                      GrantCase{"main", "plugin:updater|download_and_install", true},
                      GrantCase{"main", "plugin:updater|download", true},
                      GrantCase{"main", "plugin:updater|install", true},
                      GrantCase{"main", "plugin:app|version", true},
                      GrantCase{"main", "plugin:window|inner_size", true},
                      GrantCase{"main", "plugin:window|set_size", false},
                      GrantCase{"main", "plugin:window|close", false},
                      GrantCase{"main", "plugin:fs|read_file", false},
                      GrantCase{"main", "plugin:shell|open", false},
                      GrantCase{"main", "plugin:notification", false},
                      GrantCase{"main", "plugin:notification|*", false},
                      GrantCase{"main", "notification|notify", false},
                      GrantCase{"other", "plugin:dialog|message", false},
                      GrantCase{"", "plugin:process|exit", false}));

TEST(PermissionTable, RejectsMalformedEntries) {
    // In order: a string where a list belongs, no plugin: prefix, an empty plugin name, a second
    // bar, and an array at the top level.
    for (const char* grants : {R"({"main": "plugin:dialog|message"})", R"({"main": ["dialog|message"]})",
                               R"({"main": ["plugin:|x"]})", R"({"main": ["plugin:a|b|c"]})", R"(["main"])"})
        EXPECT_THROW(PermissionTable::fromJson(nlohmann::json::parse(grants)), std::runtime_error) << grants;
}

class DispatcherTest : public ::testing::Test {
protected:
    DispatcherTest() : dispatcher(shippedTable(), "app://localhost") {
        dispatcher.registerCommand("plugin:dialog|message", [this](const Invocation& call, ReplyPtr reply) {
            ++calls;
            reply->resolve(call.args.value("message", ""));
        });
        // This command has a handler but no grant, so a refusal can only come from the permission
        // check, not from a missing handler.
        dispatcher.registerCommand("plugin:fs|read_file", [this](const Invocation&, ReplyPtr reply) {
            ++calls;
            reply->resolve("secret");
        });
        dispatcher.registerCommand("plugin:updater|check",
                                   [](const Invocation&, ReplyPtr) { throw std::runtime_error("network down"); });
    }

    // The reply can be inspected as soon as dispatch returns because the handlers here answer or
    // throw before they return.
    std::shared_ptr<RecordingReply> call(Invocation invocation) {
        auto reply = std::make_shared<RecordingReply>();
        dispatcher.dispatch(invocation, reply);
        return reply;
    }

    // The acceptable baseline: main window, the origin given to the dispatcher, and the main
    // frame. Tests of refused callers start from it and change a single field.
    static Invocation fromPage(std::string command, nlohmann::json args = nlohmann::json::object()) {
        return {"main", "app://localhost", true, std::move(command), std::move(args)};
    }

    CommandDispatcher dispatcher;
    int calls = 0;
};

TEST_F(DispatcherTest, AnswersAGrantedCommand) {
    // The JSON library turns a list of pairs with string keys into an object, so args becomes an
    // object with one message entry.
    auto reply = call(fromPage("plugin:dialog|message", {{"message", "hola"}}));
    EXPECT_EQ(reply->value, nlohmann::json("hola"));
    EXPECT_FALSE(reply->error);
}

TEST_F(DispatcherTest, RefusesUngrantedCommandsEvenWithAHandler) {
    auto reply = call(fromPage("plugin:fs|read_file"));
    ASSERT_TRUE(reply->error);
    EXPECT_NE(reply->error->find("not allowed"), std::string::npos);
    EXPECT_EQ(calls, 0);
}

TEST_F(DispatcherTest, RefusesCallersOtherThanTheHostsOwnMainFrame) {
    auto otherOrigin = fromPage("plugin:dialog|message");
    otherOrigin.origin = "https://example.com";
    auto subFrame = fromPage("plugin:dialog|message");
    subFrame.mainFrame = false;
    auto otherWindow = fromPage("plugin:dialog|message");
    otherWindow.window = "popup";
    // Each of the three differs from the baseline in one field only, so dropping the check of
    // origin, frame or window makes its own case fail.
    for (const auto& invocation : {otherOrigin, subFrame, otherWindow}) EXPECT_TRUE(call(invocation)->error);
    EXPECT_EQ(calls, 0);
}

TEST_F(DispatcherTest, ReportsGrantedCommandsWithoutAServiceAndHandlerFailures) {
    auto missing = call(fromPage("plugin:window|inner_size"));
    ASSERT_TRUE(missing->error);
    EXPECT_NE(missing->error->find("not available"), std::string::npos);
    auto failing = call(fromPage("plugin:updater|check"));
    ASSERT_TRUE(failing->error);
    EXPECT_NE(failing->error->find("network down"), std::string::npos);
    // The value lookup works on JSON objects only and throws for an array, so the message handler
    // itself fails here and the dispatcher has to turn that exception into an error reply.
    EXPECT_TRUE(call(fromPage("plugin:dialog|message", nlohmann::json::array()))->error);
}

// The base class has to drop the late calls before they reach the hooks, since sendValue would
// simply overwrite 1 with 2.
TEST(Reply, TakesOnlyTheFirstAnswer) {
    RecordingReply reply;
    reply.resolve(1);
    reply.reject("late");
    reply.resolve(2);
    EXPECT_EQ(reply.value, nlohmann::json(1));
    EXPECT_FALSE(reply.error);
}

}  // namespace
}  // namespace vorandell
