// Settings that change how safely or what the service runs.
#include <gtest/gtest.h>

#include "app/settings.h"

using namespace vorandell;

namespace {
// Variables come from the env map through a lookup function, so the real environment of the test
// run does not enter the lookup.
app::Settings parse(std::vector<const char*> args, std::map<std::string, std::string> env = {}) {
  // The program name takes the place of argv[0]. It goes in before size() and data() are read,
  // since inserting can move the vector's storage.
  args.insert(args.begin(), "vorandell-service");
  return app::parseSettings(static_cast<int>(args.size()), args.data(), [&](const std::string& name) {
    const auto it = env.find(name);
    return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
  });
}
}  // namespace

TEST(Settings, DurabilityIsFullUnlessRelaxedByFlagOrEnvironment) {
  EXPECT_EQ(parse({}).synchronous, store::Synchronous::Full);
  EXPECT_EQ(parse({"--sqlite-synchronous", "normal"}).synchronous, store::Synchronous::Normal);
  EXPECT_EQ(parse({}, {{"VORANDELL_SQLITE_SYNCHRONOUS", "normal"}}).synchronous, store::Synchronous::Normal);
  // Flag and variable disagree here, and the flag wins. This also covers the --name=value
  // spelling.
  EXPECT_EQ(parse({"--sqlite-synchronous=full"}, {{"VORANDELL_SQLITE_SYNCHRONOUS", "normal"}}).synchronous,
            store::Synchronous::Full);
  // SQLite itself has an OFF level, but the setting refuses it by throwing.
  EXPECT_THROW(parse({"--sqlite-synchronous", "off"}), std::invalid_argument);
  EXPECT_NE(app::usage().find("--sqlite-synchronous"), std::string::npos);
  EXPECT_NE(app::usage().find("VORANDELL_SQLITE_SYNCHRONOUS"), std::string::npos);
}

TEST(Settings, PrintingTheRoutesIsACommandLineRequestOnly) {
  EXPECT_TRUE(parse({"--print-routes"}).printRoutes);
  EXPECT_FALSE(parse({}, {{"VORANDELL_PRINT_ROUTES", "1"}}).printRoutes);
  // The help text must not offer a variable that has no effect.
  EXPECT_EQ(app::usage().find("VORANDELL_PRINT_ROUTES"), std::string::npos);
}

TEST(Settings, TheTestClockIsOffByDefaultAndOnlyTheCommandLineTurnsItOn) {
  EXPECT_FALSE(parse({}).testClock);
  EXPECT_TRUE(parse({"--test-clock"}).testClock);
  EXPECT_FALSE(parse({}, {{"VORANDELL_TEST_CLOCK", "1"}}).testClock);
  EXPECT_NE(app::usage().find("--test-clock"), std::string::npos);
  EXPECT_EQ(app::usage().find("VORANDELL_TEST_CLOCK"), std::string::npos);
}
