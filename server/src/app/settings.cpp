#include "app/settings.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace vorandell::app {

namespace {

struct Option {
  const char* flag;
  bool takesValue;
  const char* help;
  bool commandLineOnly = false;  // not read from the environment
};

const std::vector<Option>& options() {
  static const std::vector<Option> all = {
      {"listen", true, "HOST:PORT to listen on (default localhost:8787: 127.0.0.1 and ::1; port 0 = any free port)"},
      {"data", true, "data folder: database, stored objects, outbox/, keys/ (default ./data)"},
      {"demo", false, "seed the organisation \"Demo\" on first start (needs VORANDELL_DEMO_PASSWORD)"},
      {"demo-content", true, "full (default: users, spaces, teams and work) or users (the four users only; test suites)"},
      {"allowed-origins", true, "comma-separated origins allowed to call with credentials"},
      {"public-url", true, "the service's own address, used in presigned object addresses"},
      {"app-url", true, "the web client's origin, used in e-mailed links (default http://localhost:5273)"},
      {"web-root", true, "also serve this folder as a single-page app"},
      {"access-token-ttl", true, "access token life in seconds (default 900)"},
      {"refresh-grace", true, "seconds a rotated renewal cookie is still honoured (default 10)"},
      {"invitation-ttl", true, "seconds an invitation link lives (default 604800; 0 = created expired, for tests)"},
      {"password-hash", true, "strong (default) or fast (cheap hashing for test suites only)"},
      {"mail-domain", true, "inbound mail domain of organisation addresses"},
      {"max-upload-bytes", true, "largest object upload (default 26214400)"},
      {"storage-base-mb", true, "each organisation's storage for attachments in MiB (default 1024; -1 = unlimited)"},
      {"workers", true, "request worker threads (default 4)"},
      {"sqlite-synchronous", true,
       "full (default: every acknowledged write survives a power loss) or normal (faster; benchmarks only)"},
      {"print-routes", false, "print the route table (METHOD PATH ACCESS BODY per line) and exit", true},
      {"notice-tick", true, "seconds between the notice scheduler's looks at most (default 15)"},
      {"overdue-grace-minutes", true, "minutes after its due instant an open item is announced overdue (default 60)"},
      {"stream-ping", true, "seconds between keep-alive comments on event streams (default 20)"},
      {"web-push", true, "on (default) or off: offer and send Web Push"},
      {"push-test-hosts", true,
       "test suites only: comma-separated hosts whose push endpoints may be plain http on loopback or private "
       "addresses",
       true},
      {"plans-file", true, "JSON file with the plan catalogue (default: the built-in free, starter, pro and business plans)"},
      {"billing-grace-days", true, "days an unpaid receipt may stay unpaid before the organisation is past due (default 7)"},
      {"super-admins", true, "comma-separated e-mail addresses of super administrators (applied at start and at sign-up)"},
      {"test-clock", false,
       "test suites only: adds POST /api/v1/test/clock {nowUtc}, which sets the service's clock for everyone", true},
  };
  return all;
}

std::string envName(const std::string& flag) {
  std::string name = "VORANDELL_";
  for (char c : flag) name.push_back(c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return name;
}

long number(const std::string& flag, const std::string& value, long min, long max) {
  std::size_t used = 0;
  long n = 0;
  try {
    n = std::stol(value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != value.size() || value.empty() || n < min || n > max) {
    throw std::invalid_argument("--" + flag + " must be a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max));
  }
  return n;
}

// The non-empty items of a comma-separated list, trimmed.
std::vector<std::string> commaList(const std::string& value) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= value.size()) {
    const auto comma = value.find(',', start);
    std::string item = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const auto first = item.find_first_not_of(" \t");
    item = first == std::string::npos ? "" : item.substr(first, item.find_last_not_of(" \t") - first + 1);
    if (!item.empty()) items.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

bool truthy(const std::string& value) { return value == "1" || value == "true" || value == "yes" || value == "on"; }

void apply(Settings& s, const std::string& flag, const std::string& value) {
  if (flag == "listen") {
    const auto colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0) throw std::invalid_argument("--listen must be HOST:PORT");
    std::string host = value.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    s.listenHost = host;
    s.listenPort = static_cast<std::uint16_t>(number(flag, value.substr(colon + 1), 0, 65535));
  } else if (flag == "data") {
    s.dataDir = value;
  } else if (flag == "demo") {
    s.demo = truthy(value);
  } else if (flag == "demo-content") {
    if (value != "full" && value != "users") throw std::invalid_argument("--demo-content must be full or users");
    s.demoWork = value == "full";
  } else if (flag == "allowed-origins") {
    s.allowedOrigins.clear();
    std::size_t start = 0;
    while (start <= value.size()) {
      const auto comma = value.find(',', start);
      std::string origin = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      while (!origin.empty() && origin.back() == '/') origin.pop_back();
      if (!origin.empty()) s.allowedOrigins.push_back(origin);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  } else if (flag == "public-url" || flag == "app-url") {
    std::string url = value;
    while (!url.empty() && url.back() == '/') url.pop_back();
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0 && url.rfind("app://", 0) != 0) {
      throw std::invalid_argument("--" + flag + " must be an http(s) address");
    }
    (flag == "public-url" ? s.publicUrl : s.appUrl) = url;
  } else if (flag == "web-root") {
    s.webRoot = std::filesystem::path(value);
  } else if (flag == "access-token-ttl") {
    s.accessTokenTtl = static_cast<int>(number(flag, value, 5, 86400));
  } else if (flag == "refresh-grace") {
    s.refreshGrace = static_cast<int>(number(flag, value, 0, 300));
  } else if (flag == "invitation-ttl") {
    s.invitationTtl = number(flag, value, 0, 365L * 24 * 3600);
  } else if (flag == "password-hash") {
    if (value != "strong" && value != "fast") throw std::invalid_argument("--password-hash must be strong or fast");
    s.passwordHash = value;
  } else if (flag == "mail-domain") {
    s.mailDomain = value;
  } else if (flag == "max-upload-bytes") {
    s.maxUploadBytes = static_cast<std::size_t>(number(flag, value, 1024, 1L << 32));
  } else if (flag == "storage-base-mb") {
    s.storageBaseMb = number(flag, value, -1, 100000000);
    s.storageBaseGiven = true;
  } else if (flag == "workers") {
    s.workers = static_cast<int>(number(flag, value, 1, 64));
  } else if (flag == "sqlite-synchronous") {
    if (value != "full" && value != "normal") throw std::invalid_argument("--sqlite-synchronous must be full or normal");
    s.synchronous = value == "full" ? store::Synchronous::Full : store::Synchronous::Normal;
  } else if (flag == "print-routes") {
    s.printRoutes = truthy(value);
  } else if (flag == "test-clock") {
    s.testClock = truthy(value);
  } else if (flag == "notice-tick") {
    s.noticeTick = static_cast<int>(number(flag, value, 1, 3600));
  } else if (flag == "overdue-grace-minutes") {
    s.overdueGraceMinutes = static_cast<int>(number(flag, value, 0, 10080));
  } else if (flag == "stream-ping") {
    s.streamPing = static_cast<int>(number(flag, value, 1, 3600));
  } else if (flag == "web-push") {
    if (value != "on" && value != "off") throw std::invalid_argument("--web-push must be on or off");
    s.webPush = value == "on";
  } else if (flag == "plans-file") {
    if (value.empty()) throw std::invalid_argument("--plans-file needs a file");
    s.plansFile = std::filesystem::path(value);
  } else if (flag == "billing-grace-days") {
    s.billingGraceDays = static_cast<int>(number(flag, value, 0, 365));
  } else if (flag == "super-admins") {
    s.superAdmins.clear();
    for (auto& address : commaList(value)) {
      for (auto& c : address) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      s.superAdmins.push_back(std::move(address));
    }
  } else if (flag == "push-test-hosts") {
    s.pushTestHosts.clear();
    std::size_t start = 0;
    while (start <= value.size()) {
      const auto comma = value.find(',', start);
      const auto host = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (!host.empty()) s.pushTestHosts.push_back(host);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
}

}  // namespace

Settings parseSettings(int argc, const char* const* argv, const EnvLookup& env) {
  Settings s;
  for (const auto& option : options()) {
    if (option.commandLineOnly) continue;
    if (auto value = env(envName(option.flag))) apply(s, option.flag, *value);
  }
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0) throw std::invalid_argument("unexpected argument: " + arg);
    arg = arg.substr(2);
    std::optional<std::string> inlineValue;
    if (const auto eq = arg.find('='); eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    const Option* found = nullptr;
    for (const auto& option : options()) {
      if (arg == option.flag) found = &option;
    }
    if (!found) throw std::invalid_argument("unknown option --" + arg + "\n" + usage());
    if (!found->takesValue) {
      apply(s, arg, inlineValue.value_or("1"));
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= argc) throw std::invalid_argument("--" + arg + " needs a value");
      inlineValue = argv[++i];
    }
    apply(s, arg, *inlineValue);
  }
  s.demoPassword = env("VORANDELL_DEMO_PASSWORD");
  if (s.demoPassword && s.demoPassword->empty()) s.demoPassword.reset();
  if (s.demo && !s.demoPassword) {
    throw std::invalid_argument("--demo needs the demo users' password in the environment variable VORANDELL_DEMO_PASSWORD");
  }
  return s;
}

EnvLookup processEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

std::string usage() {
  std::string text = "usage: vorandell-service [options]\n";
  for (const auto& option : options()) {
    text += "  --" + std::string(option.flag) + (option.takesValue ? " VALUE" : "") + "\n      " + option.help +
            (option.commandLineOnly ? "" : " [" + envName(option.flag) + "]") + "\n";
  }
  text += "  VORANDELL_DEMO_PASSWORD: password of the demo users (environment only)\n";
  return text;
}

}  // namespace vorandell::app
