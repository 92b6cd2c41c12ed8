#include "support/service.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace vorandell::testing {

namespace {

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

Json HttpResponse::json() const {
  auto parsed = Json::parse(body, nullptr, false);
  return parsed.is_discarded() ? Json() : parsed;
}

std::optional<std::string> HttpResponse::header(const std::string& name) const {
  for (const auto& [n, v] : headers) {
    if (n == name) return v;
  }
  return std::nullopt;
}

std::vector<std::string> HttpResponse::headersNamed(const std::string& name) const {
  std::vector<std::string> out;
  for (const auto& [n, v] : headers) {
    if (n == name) out.push_back(v);
  }
  return out;
}

Service::Service(Options options) {
  char pattern[] = "/tmp/vorandell-test-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  dataDir_ = options.dataDir.value_or(root_ / "data");
  const auto out = root_ / "stdout.txt";
  const auto err = root_ / "stderr.txt";

  std::vector<std::string> args = {VORANDELL_SERVICE_BIN, "--listen", "127.0.0.1:0", "--data", dataDir_.string(),
                                   "--password-hash", "fast", "--workers", "2"};
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "VORANDELL_", 10) != 0) env.emplace_back(*e);
  }
  for (const auto& [k, v] : options.env) env.push_back(k + "=" + v);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(o, STDOUT_FILENO);
    dup2(e, STDERR_FILENO);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  static const std::regex listening(R"(listening on http://[^:]+:(\d+))");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::smatch m;
    const std::string text = readFile(out);
    if (std::regex_search(text, m, listening)) {
      port_ = std::stoi(m[1]);
      return;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("the service exited at start: " + readFile(err));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error("the service did not start listening: " + readFile(err));
}

Service::~Service() {
  stop();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

int Service::stop() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void Service::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string Service::storeBytes() const {
  std::string bytes;
  for (const char* file : {"vorandell.db", "vorandell.db-wal"}) bytes += readFile(dataDir_ / file);
  return bytes;
}

std::string Service::log() const { return readFile(root_ / "stderr.txt"); }

std::vector<Json> Service::outbox() const {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir_ / "outbox", ec)) {
    if (entry.path().extension() == ".json" && entry.path().filename().string().front() != '.') {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<Json> mails;
  for (const auto& f : files) mails.push_back(Json::parse(readFile(f)));
  return mails;
}

std::optional<Json> Service::lastMail(const std::string& kind, const std::string& to) const {
  const auto all = outbox();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)["kind"] == kind && (*it)["to"] == to) return *it;
  }
  return std::nullopt;
}

namespace {
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}
std::size_t collectHeader(char* data, std::size_t size, std::size_t count, void* target) {
  std::string line(data, size * count);
  auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(target);
  if (line.rfind("HTTP/", 0) == 0) headers->clear();  // a new response (after 100 Continue)
  const auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    headers->emplace_back(lower(line.substr(0, colon)), value);
  }
  return size * count;
}
}  // namespace

Client::Client(std::string baseUrl) : baseUrl_(std::move(baseUrl)), curl_(curl_easy_init()) {}
Client::~Client() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

HttpResponse Client::get(const std::string& path, const std::vector<std::string>& headers) {
  return send("GET", path, "", headers);
}
HttpResponse Client::post(const std::string& path, const Json& body, const std::vector<std::string>& headers) {
  return send("POST", path, body.dump(), headers);
}
HttpResponse Client::put(const std::string& path, const Json& body, const std::vector<std::string>& headers) {
  return send("PUT", path, body.dump(), headers);
}
HttpResponse Client::patch(const std::string& path, const Json& body, const std::vector<std::string>& headers) {
  return send("PATCH", path, body.dump(), headers);
}
HttpResponse Client::del(const std::string& path, const std::vector<std::string>& headers) {
  return send("DELETE", path, "", headers);
}

HttpResponse Client::send(const std::string& method, const std::string& url, const std::string& body,
                          std::vector<std::string> headers, bool plain) {
  CURL* curl = static_cast<CURL*>(curl_);
  curl_easy_reset(curl);
  HttpResponse response;
  const std::string address = url.rfind("http", 0) == 0 ? url : baseUrl_ + url;
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (!body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  const auto hasHeader = [&](const std::string& name) {
    return std::any_of(headers.begin(), headers.end(), [&](const std::string& h) { return lower(h).rfind(name + ":", 0) == 0; });
  };
  if (!plain) {
    if (!hasHeader("content-type")) headers.push_back("Content-Type: application/json");
    if (!hasHeader("accept")) headers.push_back("Accept: application/json");
    if (!accessToken.empty() && !hasHeader("authorization")) headers.push_back("Authorization: Bearer " + accessToken);
    if (tenantId && !hasHeader("x-tenant-id")) headers.push_back("x-tenant-id: " + *tenantId);
    if (!cookies.empty() && !hasHeader("cookie")) {
      std::string cookie;
      for (const auto& [k, v] : cookies) cookie += (cookie.empty() ? "" : "; ") + k + "=" + v;
      headers.push_back("Cookie: " + cookie);
    }
  }
  if (origin && !hasHeader("origin")) headers.push_back("Origin: " + *origin);
  headers.push_back("Expect:");  // no 100-continue round trip
  curl_slist* list = nullptr;
  for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collectHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  const CURLcode rc = curl_easy_perform(curl);
  curl_slist_free_all(list);
  if (rc != CURLE_OK) throw std::runtime_error(std::string("request failed: ") + curl_easy_strerror(rc));
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  if (!plain) {
    for (const auto& value : response.headersNamed("set-cookie")) {
      const auto eq = value.find('=');
      const auto semi = value.find(';');
      if (eq == std::string::npos) continue;
      const std::string name = value.substr(0, eq);
      const std::string v = value.substr(eq + 1, semi == std::string::npos ? std::string::npos : semi - eq - 1);
      if (v.empty() || lower(value).find("max-age=0") != std::string::npos) cookies.erase(name);
      else cookies[name] = v;
    }
  }
  return response;
}

std::string rawExchange(int port, const std::string& bytes) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    throw std::runtime_error("connect failed");
  }
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const auto n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  shutdown(fd, SHUT_WR);
  std::string answer;
  char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    const auto n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return answer;
}

}  // namespace vorandell::testing
