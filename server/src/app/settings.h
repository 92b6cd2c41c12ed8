#pragma once
// Service settings: command-line flags, each with a VORANDELL_* environment variable of the same
// name (flags win). See server/README.md for the list.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/db.h"

namespace vorandell::app {

struct Settings {
  std::string listenHost = "localhost";
  std::uint16_t listenPort = 8787;
  std::filesystem::path dataDir = "./data";
  bool demo = false;
  std::optional<std::string> demoPassword;  // environment only: VORANDELL_DEMO_PASSWORD
  bool demoWork = true;  // the demo also gets spaces, teams and work items (off: its users only)
  std::vector<std::string> allowedOrigins = {"http://localhost:5273", "app://localhost"};
  std::string publicUrl;  // empty until the port is known: then http://HOST:PORT
  std::string appUrl = "http://localhost:5273";
  std::optional<std::filesystem::path> webRoot;
  int accessTokenTtl = 900;       // seconds
  int refreshGrace = 10;          // seconds a rotated renewal cookie is still honoured
  int refreshTtl = 30 * 24 * 3600;  // seconds a renewal cookie lives without use
  std::int64_t invitationTtl = 7 * 24 * 3600;  // seconds an invitation link lives (0: created expired)
  std::string passwordHash = "strong";  // "strong" (production) or "fast" (tests only)
  std::string mailDomain = "inbound.vorandell.localhost";
  std::size_t maxBodyBytes = 2 << 20;
  std::size_t maxUploadBytes = 25 << 20;
  // Each organisation's storage for attachments, in MiB; -1: unlimited.
  std::int64_t storageBaseMb = 1024;
  // Set when the storage was given explicitly: it is then every organisation's whole storage, plan
  // and blocks alike (an operator's cap, and how tests make storage small); otherwise plans decide.
  bool storageBaseGiven = false;
  int workers = 4;
  // FULL syncs the write-ahead log at every commit, so an acknowledged write survives a power loss;
  // NORMAL (benchmarks only) may lose the last commits then, though never on a crash of the process.
  store::Synchronous synchronous = store::Synchronous::Full;
  bool printRoutes = false;  // list the route table and exit
  // Test suites only: a route that sets the service's clock. Command line only, so no stray
  // environment variable can turn it on.
  bool testClock = false;
  int noticeTick = 15;           // seconds: the notice scheduler looks at least this often
  int overdueGraceMinutes = 60;  // an open item is announced overdue this long after its due instant
  int streamPing = 20;           // seconds between keep-alive comments on event streams
  bool webPush = true;           // off: no push keys are offered and nothing is pushed
  // Billing: the plan catalogue (a JSON file; empty: the built-in plans), the days an unpaid receipt
  // may stay unpaid before the organisation is past due, and the e-mail addresses of the super
  // administrators (applied at start and at sign-up).
  std::optional<std::filesystem::path> plansFile;
  int billingGraceDays = 7;
  std::vector<std::string> superAdmins;
  // Test suites only: push endpoints on these hosts may be plain http and loopback or private
  // addresses. Command line only.
  std::vector<std::string> pushTestHosts;
};

using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

// Throws std::invalid_argument with a message meant for the person starting the service.
Settings parseSettings(int argc, const char* const* argv, const EnvLookup& env);
EnvLookup processEnvironment();
std::string usage();

}  // namespace vorandell::app
