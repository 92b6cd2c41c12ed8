#include "http/server.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <list>
#include <thread>

#include "api/stream.h"
#include "api/target.h"
#include "http/cors.h"
#include "http/static_files.h"
#include "util/log.h"

namespace vorandell::http {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = net::ip::tcp;
constexpr auto kTuple = net::as_tuple(net::use_awaitable);

namespace {

constexpr const char* kObjectPrefix = "/objects/";
constexpr const char* kApiPrefix = "/api/";

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A parse error of the request itself (as opposed to the peer closing or a timeout).
bool isMalformed(const beast::error_code& ec) {
  const beast::error_code endOfStream = bhttp::error::end_of_stream;
  return ec.category() == endOfStream.category() && ec != bhttp::error::end_of_stream &&
         ec != bhttp::error::partial_message;
}

struct Connection {
  beast::tcp_stream* stream = nullptr;
  bool busy = false;
  std::shared_ptr<api::StreamChannel> channel;  // set while a long-lived answer is being written
};

}  // namespace

struct Server::Impl {
  ServerOptions options;
  Dispatch dispatch;
  CorsPolicy cors;
  net::io_context io{1};
  net::thread_pool workers;
  std::vector<tcp::acceptor> acceptors;
  std::list<Connection> connections;
  bool stopping = false;

  Impl(ServerOptions o, Dispatch d)
      : options(std::move(o)), dispatch(std::move(d)), cors(options.allowedOrigins),
        workers(static_cast<std::size_t>(std::max(1, options.workers))) {}

  std::uint16_t bind();
  net::awaitable<void> accept(tcp::acceptor& acceptor);
  net::awaitable<void> session(tcp::socket socket);
  api::Response handle(api::Request& request) const;
  void shutdown();
};

std::uint16_t Server::Impl::bind() {
  std::vector<net::ip::address> addresses;
  if (options.host == "localhost") {
    addresses = {net::ip::make_address("127.0.0.1"), net::ip::make_address("::1")};
  } else {
    tcp::resolver resolver(io);
    for (const auto& entry : resolver.resolve(options.host, std::to_string(options.port))) {
      addresses.push_back(entry.endpoint().address());
    }
  }
  std::uint16_t port = options.port;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    tcp::acceptor acceptor(io);
    const tcp::endpoint endpoint(addresses[i], port);
    beast::error_code ec;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec && endpoint.address().is_v6()) acceptor.set_option(net::ip::v6_only(true), ec);
    if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
      // A machine without IPv6 loopback still serves on IPv4; the first address must work.
      if (i == 0) throw beast::system_error(ec, "cannot listen on " + endpoint.address().to_string());
      util::logLine("note: not listening on " + endpoint.address().to_string() + ": " + ec.message());
      continue;
    }
    port = acceptor.local_endpoint().port();
    acceptors.push_back(std::move(acceptor));
  }
  return port;
}

net::awaitable<void> Server::Impl::accept(tcp::acceptor& acceptor) {
  while (!stopping) {
    auto [ec, socket] = co_await acceptor.async_accept(kTuple);
    if (ec) {
      if (ec == net::error::operation_aborted || stopping) break;
      continue;  // e.g. too many open files: keep serving the connections we have
    }
    net::co_spawn(io, session(std::move(socket)), net::detached);
  }
}

api::Response Server::Impl::handle(api::Request& request) const {
  try {
    if (auto response = dispatch(request)) return *response;
    const bool servable = request.method == "GET" || request.method == "HEAD";
    if (servable && options.webRoot && !startsWith(request.path, kApiPrefix) && !startsWith(request.path, kObjectPrefix)) {
      return serveSinglePageApp(*options.webRoot, request.path);
    }
  } catch (const std::exception& e) {
    util::logLine(std::string("error: ") + e.what() + " on " + request.method + " " + request.path);
    return api::Response::fail(500, "INTERNAL_ERROR", "Something went wrong on the server");
  }
  return api::Response::fail(404, "NOT_FOUND", "Not found");
}

namespace {

template <typename Body>
void applyHeaders(bhttp::response<Body>& res, const api::Response& response, const HeaderList& extra) {
  res.set(bhttp::field::server, "vorandell-service");
  res.set(bhttp::field::content_type, response.contentType);
  res.set("X-Content-Type-Options", "nosniff");
  for (const auto& [name, value] : response.headers) res.insert(name, value);
  for (const auto& [name, value] : extra) res.insert(name, value);
}

// Writes a long-lived answer chunk by chunk as its channel receives text. While nothing arrives the
// coroutine waits on a timer (no thread is held); every 25 s a comment line keeps the connection
// alive and reveals a client that went away.
net::awaitable<beast::error_code> writeStream(beast::tcp_stream& stream, const api::Response& response, unsigned version,
                                              const HeaderList& extra) {
  api::StreamChannel& channel = *response.channel;
  bhttp::response<bhttp::empty_body> res{static_cast<bhttp::status>(response.status), version};
  applyHeaders(res, response, extra);
  res.chunked(true);
  res.keep_alive(false);
  bhttp::response_serializer<bhttp::empty_body> serializer{res};
  stream.expires_never();
  auto [headerError, headerBytes] = co_await bhttp::async_write_header(stream, serializer, kTuple);
  if (headerError) {
    channel.close();
    co_return headerError;
  }
  const auto executor = co_await net::this_coro::executor;
  auto timer = std::make_shared<net::steady_timer>(executor);
  // A channel closed by the service (sign-out, or a reader too slow to keep up) must also end a
  // write that waits on a client that stopped reading; `writing` tells the posted wake-up whether
  // the stream still exists when it runs (both run on the I/O thread).
  auto writing = std::make_shared<bool>(true);
  auto* channelPtr = response.channel.get();
  channel.setWaker([timer, executor, writing, channelPtr, &stream] {
    net::post(executor, [timer, writing, channelPtr, &stream] {
      timer->cancel();
      if (*writing && channelPtr->closed()) stream.socket().cancel();
    });
  });
  static const std::string heartbeat = ": keep-alive\n\n";
  beast::error_code ec;
  while (!ec) {
    auto texts = channel.drain();
    if (!texts) break;
    // What was queued before a close is still sent, but a client that does not read it in time is
    // let go.
    if (channel.closed()) stream.expires_after(std::chrono::seconds(5));
    for (const auto& text : *texts) {
      if (text.empty()) continue;
      std::tie(ec, std::ignore) = co_await net::async_write(stream, bhttp::make_chunk(net::buffer(text)), kTuple);
      if (ec) break;
    }
    if (ec || !texts->empty()) continue;
    timer->expires_after(std::chrono::seconds(25));
    auto [waitError] = co_await timer->async_wait(kTuple);
    if (!waitError) std::tie(ec, std::ignore) = co_await net::async_write(stream, bhttp::make_chunk(net::buffer(heartbeat)), kTuple);
  }
  *writing = false;
  channel.setWaker(nullptr);
  channel.close();
  if (!ec) {
    stream.expires_after(std::chrono::seconds(5));
    std::tie(ec, std::ignore) = co_await net::async_write(stream, bhttp::make_chunk_last(), kTuple);
  }
  co_return ec;
}

template <typename Stream>
net::awaitable<beast::error_code> writeResponse(Stream& stream, const api::Response& response, unsigned version,
                                                bool keepAlive, bool head, const HeaderList& extra) {
  if (response.channel) co_return co_await writeStream(stream, response, version, extra);
  if (response.file) {
    bhttp::response<bhttp::file_body> res{static_cast<bhttp::status>(response.status), version};
    beast::error_code ec;
    res.body().open(response.file->c_str(), beast::file_mode::scan, ec);
    if (!ec) {
      applyHeaders(res, response, extra);
      res.keep_alive(keepAlive);
      res.prepare_payload();
      if (head) {
        bhttp::response<bhttp::empty_body> headOnly{res.result(), version};
        headOnly.base() = res.base();
        auto [werr, n] = co_await bhttp::async_write(stream, headOnly, kTuple);
        co_return werr;
      }
      auto [werr, n] = co_await bhttp::async_write(stream, res, kTuple);
      co_return werr;
    }
    const api::Response missing = api::Response::fail(404, "NOT_FOUND", "Not found");
    co_return co_await writeResponse(stream, missing, version, keepAlive, head, extra);
  }
  bhttp::response<bhttp::string_body> res{static_cast<bhttp::status>(response.status), version};
  applyHeaders(res, response, extra);
  res.keep_alive(keepAlive);
  res.body() = head ? std::string() : response.body;
  res.prepare_payload();
  if (head) res.content_length(response.body.size());
  auto [ec, n] = co_await bhttp::async_write(stream, res, kTuple);
  co_return ec;
}

}  // namespace

net::awaitable<void> Server::Impl::session(tcp::socket socket) {
  beast::tcp_stream stream(std::move(socket));
  auto self = connections.insert(connections.end(), Connection{&stream, false});
  beast::flat_buffer buffer;
  std::string remote;
  {
    beast::error_code ec;
    const auto endpoint = stream.socket().remote_endpoint(ec);
    if (!ec) remote = endpoint.address().to_string();
  }
  const unsigned defaultVersion = 11;
  // Set when we answer before reading all the client sent; see the close below.
  bool unreadInput = false;
  for (;;) {
    bhttp::request_parser<bhttp::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(options.maxHeaderBytes));
    // The declared length is judged below, against the limit of the route it is for; a limit here
    // would turn an oversized Content-Length into a parse error (400) instead of a 413.
    parser.body_limit(boost::none);
    stream.expires_after(std::chrono::seconds(60));
    auto [readError, headerBytes] = co_await bhttp::async_read_header(stream, buffer, parser, kTuple);
    if (readError) {
      api::Response refusal;
      if (readError == bhttp::error::header_limit) {
        refusal = api::Response::fail(431, "HEADERS_TOO_LARGE", "The request headers are too large");
      } else if (isMalformed(readError)) {
        util::logLine("refused: request head from " + remote + ": " + readError.message());
        refusal = api::Response::fail(400, "BAD_REQUEST", "The request is not valid HTTP");
      } else {
        break;  // closed, timed out or cancelled
      }
      co_await writeResponse(stream, refusal, defaultVersion, false, false, {});
      break;
    }
    self->busy = true;
    auto& header = parser.get();
    const bool upload = header.method() == bhttp::verb::put && startsWith(header.target(), kObjectPrefix);
    const std::size_t limit = upload ? options.maxUploadBytes : options.maxBodyBytes;
    const auto declared = parser.content_length();
    const auto version = header.version();
    const auto originField = header.find(bhttp::field::origin);
    const std::optional<std::string> origin =
        originField == header.end() ? std::nullopt : std::optional<std::string>(std::string(originField->value()));
    const auto hostField = header.find(bhttp::field::host);
    const std::optional<std::string> host =
        hostField == header.end() ? std::nullopt : std::optional<std::string>(std::string(hostField->value()));
    const bool originAllowed = origin && cors.allows(*origin, host);
    const HeaderList corsHeaders = originAllowed ? cors.answerHeaders(*origin) : HeaderList{};

    if (declared && *declared > limit) {
      const auto tooLarge = api::Response::fail(413, "PAYLOAD_TOO_LARGE", "The request body is too large",
                                                nlohmann::json{{"maxBytes", limit}});
      co_await writeResponse(stream, tooLarge, version, false, false, corsHeaders);
      unreadInput = true;
      break;
    }
    parser.body_limit(limit);
    if (beast::iequals(header[bhttp::field::expect], "100-continue")) {
      bhttp::response<bhttp::empty_body> proceed{bhttp::status::continue_, version};
      auto [ec, n] = co_await bhttp::async_write(stream, proceed, kTuple);
      if (ec) break;
    }
    stream.expires_after(std::chrono::seconds(upload ? 300 : 60));
    auto [bodyError, bodyBytes] = co_await bhttp::async_read(stream, buffer, parser, kTuple);
    if (bodyError) {
      if (bodyError == bhttp::error::body_limit) {
        const auto tooLarge = api::Response::fail(413, "PAYLOAD_TOO_LARGE", "The request body is too large",
                                                  nlohmann::json{{"maxBytes", limit}});
        co_await writeResponse(stream, tooLarge, version, false, false, corsHeaders);
      } else if (isMalformed(bodyError)) {
        util::logLine("refused: request body from " + remote + ": " + bodyError.message());
        const auto bad = api::Response::fail(400, "BAD_REQUEST", "The request is not valid HTTP");
        co_await writeResponse(stream, bad, version, false, false, corsHeaders);
      }
      unreadInput = true;
      break;
    }
    auto message = parser.release();
    const bool keepAlive = message.keep_alive() && !stopping;

    api::Request request;
    request.method = std::string(message.method_string());
    request.remoteAddress = remote;
    api::Response response;
    const bool preflight =
        message.method() == bhttp::verb::options && message.find("access-control-request-method") != message.end();
    const bool unsafe = message.method() != bhttp::verb::get && message.method() != bhttp::verb::head &&
                        message.method() != bhttp::verb::options;
    HeaderList extra = corsHeaders;
    if (preflight) {
      if (originAllowed) {
        response.status = 204;
        extra = cors.preflightHeaders(*origin);
      } else {
        response = api::Response::fail(403, "ORIGIN_NOT_ALLOWED", "This origin may not call the service");
      }
    } else if (unsafe && origin && !originAllowed) {
      // Browsers send Origin with every cross-origin change; refusing unknown ones stops other sites
      // from using the visitor's renewal cookie.
      response = api::Response::fail(403, "ORIGIN_NOT_ALLOWED", "This origin may not call the service");
    } else if (const auto problem = api::readTarget(message.target(), request)) {
      util::logLine("refused: " + *problem + " from " + remote);
      response = api::Response::fail(400, "BAD_REQUEST", "The request address is not valid: " + *problem);
    } else {
      for (const auto& field : message) {
        std::string name(field.name_string());
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        request.headers.emplace_back(std::move(name), std::string(field.value()));
      }
      request.body = std::move(message.body());
      response = co_await net::co_spawn(
          workers, [this, &request]() -> net::awaitable<api::Response> { co_return handle(request); },
          net::use_awaitable);
    }
    const bool head = message.method() == bhttp::verb::head;
    self->channel = response.channel;
    if (self->channel && stopping) self->channel->close();
    const auto writeError = co_await writeResponse(stream, response, version, keepAlive, head, extra);
    self->busy = false;
    if (writeError || !keepAlive || stopping || self->channel) break;
  }
  beast::error_code ignored;
  stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
  if (unreadInput) {
    // Closing with the client's bytes still unread makes the kernel reset the connection, and a
    // reset can destroy our answer before the client reads it. Read and drop what is still coming,
    // within bounds, so the refusal arrives.
    stream.expires_after(std::chrono::seconds(2));
    std::array<char, 16384> scratch;
    std::size_t drained = 0;
    while (drained < (std::size_t{64} << 20)) {
      auto [ec, n] = co_await stream.async_read_some(net::buffer(scratch), kTuple);
      if (ec) break;
      drained += n;
    }
  }
  connections.erase(self);
}

void Server::Impl::shutdown() {
  stopping = true;
  for (auto& acceptor : acceptors) {
    beast::error_code ignored;
    acceptor.close(ignored);
  }
  // Idle keep-alive connections are closed now; busy ones close after their answer is written.
  for (auto& connection : connections) {
    if (connection.channel) connection.channel->close();
    else if (!connection.busy) connection.stream->socket().cancel();
  }
}

Server::Server(ServerOptions options, Dispatch dispatch)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(dispatch))) {}

Server::~Server() = default;

std::uint16_t Server::bind() { return impl_->bind(); }

void Server::run() {
  auto& impl = *impl_;
  for (auto& acceptor : impl.acceptors) net::co_spawn(impl.io, impl.accept(acceptor), net::detached);
  net::signal_set signals(impl.io, SIGINT, SIGTERM);
  net::steady_timer deadline(impl.io);
  signals.async_wait([&](const beast::error_code& ec, int) {
    if (ec) return;
    util::logLine("shutting down");
    impl.shutdown();
    // Requests still running after this long are abandoned.
    deadline.expires_after(std::chrono::seconds(10));
    deadline.async_wait([&](const beast::error_code& timerError) {
      if (!timerError) impl.io.stop();
    });
    net::co_spawn(
        impl.io,
        [&]() -> net::awaitable<void> {
          net::steady_timer poll(impl.io);
          while (!impl.connections.empty()) {
            poll.expires_after(std::chrono::milliseconds(20));
            co_await poll.async_wait(kTuple);
          }
          deadline.cancel();
        },
        net::detached);
  });
  impl.io.run();
  impl.workers.join();
}

}  // namespace vorandell::http
