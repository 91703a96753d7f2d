/*
 * Serves the score API over HTTP: it takes in attempts, answers how a result stands on a board,
 * and deletes an install's rows. A worker thread runs one connection from start to end, feeding
 * the HTTP library through a stream that enforces its own size and time limits. A request first
 * passes a common guard, then its route's handler, which validates the input, calls the store and
 * answers in JSON. Handlers reach the stream of their connection through a thread-local pointer,
 * mainly to have it closed when part of a body is left unread. Boards read from the store are
 * shared between workers in a short-lived cache under a mutex. Bind has to succeed before Run, and
 * Stop ends the serving.
 */
#include "server/service.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "levelflow/catalogue.h"
#include "server/rules.h"

namespace tav::server {

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// Limits of one request as it is read: the request line and headers, then the body (with room
// for the framing of a chunked one).
constexpr std::size_t kMaxHeaderBytes = 8192;
// This counts raw bytes, chunk sizes and line ends included: 4096 + 1024 = 5120. The decoded body
// is held to kMaxBody separately, in Submit.
constexpr std::size_t kMaxBodyBytesOnWire = kMaxBody + 1024;
constexpr int kMaxRequestsPerConnection = 100;

// The numeric address and port of the far end (`peer`) or of this end of the socket. A failed
// lookup, for example when the peer has already gone, gives an empty address and port -1. Any
// family other than AF_INET is read as IPv6, so only internet sockets may be passed.
std::pair<std::string, int> Endpoint(int sock, bool peer) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  int rc = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len)
                : getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  if (rc != 0) return {"", -1};
  char buf[INET6_ADDRSTRLEN] = "";
  if (addr.ss_family == AF_INET) {
    auto* a = reinterpret_cast<sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &a->sin_addr, buf, sizeof buf);
    return {buf, ntohs(a->sin_port)};
  }
  auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
  inet_ntop(AF_INET6, &a->sin6_addr, buf, sizeof buf);
  return {buf, ntohs(a->sin6_port)};
}

// Zero means the deadline has passed, which PollFor turns into an immediate "no" without polling.
// The upper limit of 60000 keeps the cast to int in range and a single wait at one minute or less.
int MillisLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60000));
}

// True also when poll reports a hangup or an error instead of data: the recv or send that follows
// then finds out which. A negative `millis` must not reach poll, where it would mean waiting
// forever.
bool PollFor(int sock, short events, int millis) {
  if (millis <= 0) return false;
  pollfd p{sock, events, 0};
  int rc;
  do {
    rc = ::poll(&p, 1, millis);
  } while (rc < 0 && errno == EINTR);
  return rc > 0;
}

// The connection as the HTTP parser sees it: buffered reads that end at the request's deadline
// and at its size limits, whatever pace the client keeps.
class GuardedStream final : public httplib::Stream {
 public:
  explicit GuardedStream(int sock) : sock_(sock) {
    std::tie(peerIp_, peerPort_) = Endpoint(sock, true);
  }

  // Waits up to `idle` for the next request to begin.
  bool WaitForRequest(std::chrono::milliseconds idle) {
    // A client may send its next request before the last answer is out, and those bytes are then
    // already in buf_. Polling alone would miss them, since the kernel no longer holds them.
    if (pos_ < len_) return true;
    return PollFor(sock_, POLLIN, static_cast<int>(idle.count()));
  }
  // Called before each request to restart the counters. Unread bytes in buf_ are kept, as they
  // belong to the request now beginning, and failed_ and closeAfter_ are not reset: once set, they
  // hold until the connection ends.
  void Begin(Clock::time_point deadline) {
    deadline_ = deadline;
    inHeaders_ = true;
    headerBytes_ = bodyBytes_ = lineLength_ = 0;
    bodyTooLong_ = false;
  }
  void CloseAfterThis() { closeAfter_ = true; }
  bool MustClose() const { return closeAfter_ || failed_; }
  bool BodyTooLong() const { return bodyTooLong_; }

  bool is_readable() const override { return pos_ < len_ || PollFor(sock_, POLLIN, MillisLeft(deadline_)); }
  bool is_writable() const override { return PollFor(sock_, POLLOUT, 5000); }

  // Hands out buffered bytes and refills only when the buffer is used up. Returns 0 when the
  // client has closed its side, and -1 on a timeout, a socket error or a broken limit. After a
  // failure each later read fails too, so the parser cannot go on in the middle of a request.
  ssize_t read(char* ptr, size_t size) override {
    if (failed_) return -1;
    if (pos_ == len_) {
      ssize_t got = Fill();
      if (got <= 0) return got;
    }
    size_t n = std::min(size, len_ - pos_);
    if (inHeaders_) {
      // The parser asks byte by byte here; count lines to find the end of the headers.
      for (size_t i = 0; i < n; ++i) {
        char c = buf_[pos_ + i];
        // The request line counts as well: byte 8192 still passes, byte 8193 fails the connection.
        if (++headerBytes_ > kMaxHeaderBytes) return Fail();
        if (c == '\n') {
          // A line feed with nothing but carriage returns since the previous one is the blank line
          // that ends the headers. "Host: a\r\n\r\n" has lineLength_ 7 at its first line feed and
          // 0 at its second. Cutting `n` here leaves whatever follows in the buffer, so that it is
          // counted as body by the next read.
          if (lineLength_ == 0) {
            inHeaders_ = false;
            n = i + 1;
            break;
          }
          lineLength_ = 0;
        } else if (c != '\r') {
          ++lineLength_;
        }
      }
    } else if ((bodyBytes_ += n) > kMaxBodyBytesOnWire) {
      // Remembered apart from failed_ so that Submit can answer 413, rather than the 400 it gives
      // for a body that broke off.
      bodyTooLong_ = true;
      return Fail();
    }
    std::memcpy(ptr, buf_ + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }

  // Sends until everything is out, waiting up to five seconds each time the socket is full. If it
  // stops early it returns the bytes sent so far, or -1 if there were none. MSG_NOSIGNAL turns a
  // write to a closed connection into an error; without it SIGPIPE would end the process by
  // default.
  ssize_t write(const char* ptr, size_t size) override {
    size_t sent = 0;
    while (sent < size) {
      if (!PollFor(sock_, POLLOUT, 5000)) return sent ? static_cast<ssize_t>(sent) : -1;
      ssize_t n = ::send(sock_, ptr + sent, size - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return sent ? static_cast<ssize_t>(sent) : -1;
      sent += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(sent);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = peerIp_;
    port = peerPort_;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    std::tie(ip, port) = Endpoint(sock_, false);
  }
  socket_t socket() const override { return sock_; }

 private:
  ssize_t Fail() {
    failed_ = true;
    return -1;
  }
  // Overwrites buf_ from the start, so it may be called only when pos_ has reached len_. An
  // orderly close by the client gives 0 and is not marked as a failure, while a timeout or a recv
  // error is.
  ssize_t Fill() {
    if (!PollFor(sock_, POLLIN, MillisLeft(deadline_))) return Fail();  // the deadline passed
    ssize_t n;
    do {
      n = ::recv(sock_, buf_, sizeof buf_, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return n == 0 ? 0 : Fail();
    pos_ = 0;
    len_ = static_cast<size_t>(n);
    return n;
  }

  int sock_;
  std::string peerIp_;
  int peerPort_ = -1;
  char buf_[4096];
  size_t pos_ = 0, len_ = 0;
  Clock::time_point deadline_ = Clock::now();
  bool inHeaders_ = true;
  size_t headerBytes_ = 0, bodyBytes_ = 0, lineLength_ = 0;
  bool closeAfter_ = false;
  bool failed_ = false;
  bool bodyTooLong_ = false;
};

// The stream of the connection this worker is serving, null between connections. Handlers run on
// the same thread as process_and_close_socket, so they find their own connection here without a
// lock.
thread_local GuardedStream* tStream = nullptr;

// Lets the current answer go out and then ends the connection. It is needed wherever a body may be
// left unread, since its remaining bytes would otherwise be parsed as the next request.
void CloseAfterThis() {
  if (tStream) tStream->CloseAfterThis();
}

void Reply(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

// Pass `close` when the request may not have been read to its end; without it the client can keep
// using the connection.
void Refuse(httplib::Response& res, int status, const std::string& why, bool close = false) {
  Reply(res, status, Json{{"error", why}});
  if (close) CloseAfterThis();
}

}  // namespace

// The worker's side of one connection: the per-address cap, then up to a hundred requests,
// each read within the deadline.
class GuardedServer final : public httplib::Server {
 public:
  GuardedServer(const Config& config, ConnectionCap& cap) : config_(config), cap_(cap) {}

 private:
  // Owns the socket: both ways out shut it down and close it. Each successful Enter is matched by
  // one Leave with the same prefix, after the stream is gone. The worker stays with this
  // connection between requests too, so the thread count limits how many are served at once.
  bool process_and_close_socket(socket_t sock) override {
    std::string peer = Endpoint(sock, true).first;
    std::string prefix = ClientPrefix(peer).value_or(peer);
    // The reverse proxy holds every client's connection; it caps them itself.
    bool capped = config_.trustedProxy.empty() || peer != config_.trustedProxy;
    if (capped && !cap_.Enter(prefix)) {
      // Written out by hand because no request has been read and the library is not involved yet.
      // The Content-Length of 41 is the exact size of the JSON text and has to change with it.
      // `sizeof kBusy - 1` leaves out the terminating zero, and MSG_DONTWAIT keeps a slow client
      // from holding the worker.
      static const char kBusy[] =
          "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nConnection: close\r\nContent-Type: "
          "application/json\r\nContent-Length: 41\r\n\r\n{\"error\":\"too many connections from you\"}";
      [[maybe_unused]] ssize_t n = ::send(sock, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      ::shutdown(sock, SHUT_RDWR);
      ::close(sock);
      return false;
    }
    {
      int one = 1;
      setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // small answers go out at once
      GuardedStream stream(sock);
      tStream = &stream;
      for (int i = 0; i < kMaxRequestsPerConnection && is_running(); ++i) {
        if (!stream.WaitForRequest(config_.idleTimeout)) break;
        stream.Begin(Clock::now() + config_.requestDeadline);
        bool closed = false;
        // Known before the request is processed, so the library can announce the close in the
        // answer to the hundredth one (i = 99).
        bool last = i + 1 == kMaxRequestsPerConnection;
        bool ok = process_request(stream, last, closed, nullptr);
        if (!ok || closed || last || stream.MustClose()) break;
      }
      tStream = nullptr;
    }
    if (capped) cap_.Leave(prefix);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
  }

  const Config& config_;
  ConnectionCap& cap_;
};

struct Service::Impl {
  // Declaration order matters, since members are initialised in this order: the cap and the
  // limiters read `config`, and `http` keeps references to `config` and `cap`. On destruction the
  // server therefore goes before what it refers to.
  Config config;
  std::unique_ptr<ScoreStore> store;
  ConnectionCap cap;
  RateLimiter perInstall, perAddress;
  GuardedServer http;
  std::mutex choresMutex;
  int choresDay = -1;

  // Boards as last read, for a second: a burst of players asking costs one read per board and
  // second. A submit through this server that moves a counter forgets its board at once; one
  // through another server behind the same database shows within the second.
  struct CachedBoard {
    Clock::time_point at;
    std::shared_ptr<const std::vector<BinPlayers>> bins;
    std::uint64_t generation = 0;
  };
  std::mutex cacheMutex;
  // Keyed by level and day, and guarded by cacheMutex. Level boards have no day and use 0; the
  // daily test has kDaily with the day itself.
  std::map<std::pair<int, int>, CachedBoard> cache;

  // Looks in the cache under the lock, but reads the store without it, so a slow query does not
  // hold up requests for other boards. The shared pointer keeps the vector alive for its reader
  // even if the entry is dropped meanwhile. A StoreError passes through to the caller and leaves
  // the bins as they were.
  std::shared_ptr<const std::vector<BinPlayers>> BoardOf(int level, int day) {
    auto now = Clock::now();
    std::uint64_t generation;
    {
      std::lock_guard lock(cacheMutex);
      CachedBoard& c = cache[{level, day}];
      if (c.bins && now - c.at < std::chrono::seconds(1)) return c.bins;
      generation = c.generation;
    }
    auto bins = std::make_shared<const std::vector<BinPlayers>>(store->Board(level, day));
    std::lock_guard lock(cacheMutex);
    if (cache.size() > 2000) cache.clear();  // days asked for at random cannot fill the memory
    CachedBoard& c = cache[{level, day}];
    // A submit may have changed the board during the read. If generation was 4 at the start and
    // Forget has made it 5, these bins go to this caller only and are not cached. The age counts
    // from `now`, taken before the read, so time spent in the store is part of the second.
    if (c.generation == generation) {
      c.at = now;
      c.bins = bins;
    }
    return bins;
  }

  // Call it after the store has taken the change. The entry is emptied rather than erased, so that
  // a read still under way finds the raised generation.
  void Forget(int level, int day) {
    std::lock_guard lock(cacheMutex);
    CachedBoard& c = cache[{level, day}];
    c.bins.reset();
    ++c.generation;
  }

  // The initialisers after the first use the member `config`; the parameter `c` has been moved
  // from by then.
  Impl(Config c, std::unique_ptr<ScoreStore> s)
      : config(std::move(c)),
        store(std::move(s)),
        cap(config.connectionsPerAddress),
        perInstall(config.perInstall),
        perAddress(config.perAddress),
        http(config, cap) {}

  // Runs ahead of routing, before a body is read. Handled means `res` already holds the full
  // answer, Unhandled lets the request go on to its route. The origin check comes first so that
  // later refusals carry the Allow-Origin header too, without which a browser would hide them from
  // the page.
  httplib::Server::HandlerResponse Guard(const httplib::Request& req, httplib::Response& res) {
    using R = httplib::Server::HandlerResponse;
    if (req.headers.size() > static_cast<size_t>(config.maxHeaders)) {
      Refuse(res, 431, "too many headers", true);
      return R::Handled;
    }
    if (req.has_header("Origin")) {
      std::string origin = req.get_header_value("Origin");
      // Browsers send the literal "null" for pages without an origin of their own, such as
      // sandboxed frames. It is refused even if the configured list contains it.
      if (origin == "null" || std::find(config.origins.begin(), config.origins.end(), origin) == config.origins.end()) {
        Refuse(res, 403, "this origin may not call the score service", true);
        return R::Handled;
      }
      res.set_header("Access-Control-Allow-Origin", origin);
      res.set_header("Vary", "Origin");
    }
    // Answers a browser's preflight. This happens before the limiter, so a preflight uses up none
    // of the address's allowance.
    if (req.method == "OPTIONS") {
      res.status = 204;
      res.set_header("Access-Control-Allow-Methods", "GET, POST, DELETE");
      res.set_header("Access-Control-Allow-Headers", "Content-Type, X-Install-Id");
      res.set_header("Access-Control-Max-Age", "600");
      return R::Handled;
    }
    std::string client = ClientAddress(req.remote_addr, req.get_header_value("X-Forwarded-For"), config.trustedProxy);
    if (!perAddress.Take("a:" + ClientPrefix(client).value_or(client))) {
      res.set_header("Retry-After", "1");
      Refuse(res, 429, "too many requests from your address: wait a moment");
      return R::Handled;
    }
    if (req.has_header("Content-Encoding") && req.get_header_value("Content-Encoding") != "identity") {
      Refuse(res, 415, "send the attempt uncompressed", true);
      return R::Handled;
    }
    size_t lengths = req.get_header_value_count("Content-Length");
    bool chunked = req.has_header("Transfer-Encoding");
    // Two lengths, or a length beside a chunked encoding, leave open where the body ends. A proxy
    // in front could then see different request boundaries than this server does.
    if (lengths > 1 || (lengths == 1 && chunked)) {
      Refuse(res, 400, "one Content-Length, or a chunked body, not both", true);
      return R::Handled;
    }
    if (chunked && req.get_header_value("Transfer-Encoding") != "chunked") {
      Refuse(res, 501, "only a chunked transfer encoding is understood", true);
      return R::Handled;
    }
    if (lengths == 1) {
      std::string len = req.get_header_value("Content-Length");
      // The empty text needs its own test, as all_of is true for it. Nine digits at most keep
      // stoul from overflowing. A chunked body has no length to check here and is measured while
      // it is read.
      if (len.empty() || len.size() > 9 || !std::all_of(len.begin(), len.end(), ::isdigit)) {
        Refuse(res, 400, "Content-Length is not a number", true);
        return R::Handled;
      }
      if (std::stoul(len) > kMaxBody) {
        Refuse(res, 413, "a request body is at most 4096 bytes", true);
        return R::Handled;
      }
    }
    return R::Unhandled;
  }

  // Returns the normalised id, or nullopt once the refusal is already in `res`, so callers just
  // return. A malformed id is turned away before it reaches the limiter.
  std::optional<std::string> InstallOf(const httplib::Request& req, httplib::Response& res) {
    auto id = NormalizeInstallId(req.get_header_value("X-Install-Id"));
    if (!id) {
      Refuse(res, 400, "the X-Install-Id header must hold the install id: 32 hexadecimal digits");
      return std::nullopt;
    }
    if (!perInstall.Take("i:" + *id)) {
      res.set_header("Retry-After", "2");
      Refuse(res, 429, "too many calls for this install: wait a moment");
      return std::nullopt;
    }
    return id;
  }

  // Takes a content reader instead of a finished body, so the install is checked before any of the
  // body is read.
  void Submit(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    auto install = InstallOf(req, res);
    if (!install) {
      CloseAfterThis();  // the body stays unread
      return;
    }
    std::string body;
    bool tooLong = false;
    bool read = reader([&](const char* data, size_t n) {
      // Tested before appending, so `body` never grows beyond kMaxBody. Returning false stops the
      // reader.
      if (body.size() + n > kMaxBody) {
        tooLong = true;
        return false;
      }
      body.append(data, n);
      return true;
    });
    // Has to come before the test of `read`, which is false in these cases as well and would turn
    // a 413 into a 400.
    if (tooLong || (tStream && tStream->BodyTooLong())) return Refuse(res, 413, "a request body is at most 4096 bytes", true);
    if (!read) return Refuse(res, 400, "the body could not be read", true);
    int today = TodayUtc();
    ParsedAttempt parsed = ParseAttempt(body, today);
    if (!parsed.attempt) return Refuse(res, 400, parsed.error);
    try {
      SubmitOutcome out = store->Submit(InstallDigest(*install), *parsed.attempt, today);
      // Uses the attempt's own day, which need not be today, and must build the same key as the
      // standings do: day 0 for a level.
      if (out.improved) Forget(parsed.attempt->level, parsed.attempt->level == kDaily ? parsed.attempt->day : 0);
      Reply(res, out.duplicate ? 200 : 201,
            Json{{"duplicate", out.duplicate}, {"improved", out.improved}, {"best", out.best}});
    } catch (const StoreError& e) {
      std::fprintf(stderr, "tavrindo-server: %s\n", e.what());
      Refuse(res, 503, "the scores cannot be stored just now: send the attempt again later");
    }
  }

  // A board for a standing, or nullptr with the refusal in `res` when the store cannot answer.
  std::shared_ptr<const std::vector<BinPlayers>> ReadBoard(int level, int day, httplib::Response& res) {
    try {
      return BoardOf(level, day);
    } catch (const StoreError& e) {
      std::fprintf(stderr, "tavrindo-server: %s\n", e.what());
      Refuse(res, 503, "the scores cannot be read just now");
      return nullptr;
    }
  }

  static std::int64_t PlayersOn(const std::vector<BinPlayers>& bins) {
    std::int64_t players = 0;
    for (const BinPlayers& b : bins) players += b.players;
    return players;
  }

  void LevelStanding(const httplib::Request& req, httplib::Response& res) {
    // The route lets only digits through, so kDaily (-1) cannot arrive here.
    auto level = ParseSmallNumber(req.matches[1].str());
    if (!level || !IsBoard(*level)) return Refuse(res, 404, "no such level: the ids are 0 to 25");
    std::optional<std::int32_t> result;
    if (req.has_param("result")) {
      result = ParseSmallNumber(req.get_param_value("result"));
      if (!result) return Refuse(res, 400, "result must be a whole number of hundredths");
    }
    auto board = ReadBoard(*level, 0, res);
    if (!board) return;
    const std::vector<BinPlayers>& bins = *board;
    std::int64_t players = PlayersOn(bins);
    Json out{{"level", *level}};
    // Besides hiding small boards, this return keeps `players` at 10 or more below, so the
    // division cannot be by zero.
    if (players < kMinPlayers) {
      out["shown"] = false;
      out["why"] = "fewer than 10 players have a result on this level";
      return Reply(res, 200, out);
    }
    // Starts at zero so that bins missing from the board still appear in the answer. A stored bin
    // must lie below BinCount for this level, as it is used directly as an index.
    std::vector<std::int64_t> histogram(static_cast<size_t>(BinCount(*level)), 0);
    for (const BinPlayers& b : bins) histogram[static_cast<size_t>(b.bin)] = b.players;
    out["shown"] = true;
    out["players"] = players;
    out["histogram"] = Json{{"binWidth", BinWidth(*level)}, {"bins", histogram}};
    if (result) {
      int own = BinOf(*level, *result);
      std::int64_t slower = 0;
      for (const BinPlayers& b : bins) {
        if (b.bin > own) slower += b.players;
      }
      std::int64_t same = histogram[static_cast<size_t>(own)];
      out["result"] = *result;
      // Players in the same bin cannot be told apart, so half of them count as slower. With 10
      // players, 6 slower and 2 in the same bin, (1200 + 200) / 20 gives 70: 60 percent plus half
      // of 20. The factor 2 on both sides avoids fractions until the final division, which rounds
      // down.
      out["fasterThan"] = (200 * slower + 100 * same) / (2 * players);  // percent, half the own bin
    }
    Reply(res, 200, out);
  }

  void DailyStanding(const httplib::Request& req, httplib::Response& res) {
    int today = TodayUtc();
    // Without a `day` parameter the standing is today's, by the UTC calendar.
    int day = today;
    if (req.has_param("day")) {
      auto d = ParseDay(req.get_param_value("day"));
      if (!d) return Refuse(res, 400, "day must be a real date as YYYY-MM-DD");
      if (*d > today) return Refuse(res, 400, "day lies in the future");
      day = *d;
    }
    std::optional<std::int32_t> result;
    if (req.has_param("result")) {
      result = ParseSmallNumber(req.get_param_value("result"));
      if (!result) return Refuse(res, 400, "result must be a whole number of seconds");
    }
    auto board = ReadBoard(kDaily, day, res);
    if (!board) return;
    const std::vector<BinPlayers>& bins = *board;
    std::int64_t players = PlayersOn(bins);
    Json out{{"day", DayText(day)}};
    if (players < kMinPlayers) {
      out["shown"] = false;
      out["why"] = "fewer than 10 players ran the daily test on this day";
      return Reply(res, 200, out);
    }
    // Ten-second bins up to five minutes, then one for everything longer.
    std::vector<std::int64_t> histogram(31, 0);
    // Added up, because ten one-second bins share a slot: 299 seconds goes to slot 29, and 300 and
    // 3600 both go to slot 30.
    for (const BinPlayers& b : bins) histogram[static_cast<size_t>(std::min(30, b.bin / 10))] += b.players;
    out["shown"] = true;
    out["players"] = players;
    out["histogram"] = Json{{"binSeconds", 10}, {"bins", histogram}};
    if (result) {
      std::int64_t better = 0, worse = 0;
      for (const BinPlayers& b : bins) {
        // A daily bin is one second wide, so its number compares directly with the result, and a
        // longer run is better. With 10 players, 3 above and 5 below, the rank is 4 and betterThan
        // is 50; those on the same second count in neither.
        if (b.bin > *result) better += b.players;
        if (b.bin < *result) worse += b.players;
      }
      out["result"] = *result;
      out["rank"] = better + 1;  // ties share a rank
      out["betterThan"] = 100 * worse / players;
    }
    Reply(res, 200, out);
  }

  // Clears the cache only after the store has deleted the rows. If the store throws, the cached
  // boards stay as they are.
  void Delete(const httplib::Request& req, httplib::Response& res) {
    auto install = InstallOf(req, res);
    if (!install) return;
    try {
      Deleted d = store->DeleteInstall(InstallDigest(*install));
      {
        std::lock_guard lock(cacheMutex);
        cache.clear();  // its counts left every board it was on
      }
      Reply(res, 200, Json{{"deleted", Json{{"attempts", d.attempts}, {"results", d.results}}}});
    } catch (const StoreError& e) {
      std::fprintf(stderr, "tavrindo-server: %s\n", e.what());
      Refuse(res, 503, "the rows cannot be deleted just now: ask again later");
    }
  }
};

// The handlers capture `m` by reference. That holds because Impl lives on the heap behind impl_
// and contains the server that stores them.
Service::Service(Config config, std::unique_ptr<ScoreStore> store)
    : impl_(std::make_unique<Impl>(std::move(config), std::move(store))) {
  Impl& m = *impl_;
  auto& http = m.http;
  http.set_payload_max_length(kMaxBody);
  http.set_tcp_nodelay(true);
  // The cast drops fractions of a second, so one is added: a deadline of 2.5 seconds gives 3,
  // never less than the deadline itself.
  http.set_read_timeout(std::chrono::duration_cast<std::chrono::seconds>(m.config.requestDeadline).count() + 1);
  http.set_write_timeout(5);
  int threads = std::max(1, m.config.threads);
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  http.set_default_headers({{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}});
  http.set_pre_routing_handler([&m](const httplib::Request& req, httplib::Response& res) { return m.Guard(req, res); });
  http.Post("/v1/attempts", [&m](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) { m.Submit(req, res, reader); });
  http.Get(R"(/v1/levels/([0-9]{1,9})/standing)",
           [&m](const httplib::Request& req, httplib::Response& res) { m.LevelStanding(req, res); });
  http.Get("/v1/daily/standing", [&m](const httplib::Request& req, httplib::Response& res) { m.DailyStanding(req, res); });
  http.Delete("/v1/install", [&m](const httplib::Request& req, httplib::Response& res) { m.Delete(req, res); });
  http.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) { Reply(res, 200, Json{{"ok", true}}); });
  // The library calls this for error statuses, including those set by Refuse. A body already
  // present is therefore left alone, and only bare errors, such as an unknown path, get a text.
  // Other than for a 404 the connection is closed, since the request may not have been read
  // completely.
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    std::string why = res.status == 404 ? "no such call: see /v1/ in the server's documentation"
                      : res.status == 413 ? "a request body is at most 4096 bytes"
                                          : "the request could not be understood";
    res.set_content(Json{{"error", why}}.dump(), "application/json");
    if (res.status != 404) CloseAfterThis();
  });
  // Catches what the handlers let through: they deal with StoreError themselves, and anything else
  // ends here as a 500.
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    Refuse(res, 500, "the server failed on this request", true);
  });
}

// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
Service::~Service() = default;

// Returns the port in use, or -1 if binding failed. A configured port of 0 lets the system choose
// a free one, which the caller learns only from this value.
int Service::Bind() {
  auto& http = impl_->http;
  if (impl_->config.port == 0) return http.bind_to_any_port(impl_->config.listen);
  return http.bind_to_port(impl_->config.listen, impl_->config.port) ? impl_->config.port : -1;
}

// Blocks until the server stops, so Stop has to come from another thread.
bool Service::Run() { return impl_->http.listen_after_bind(); }

void Service::Stop() { impl_->http.stop(); }

// Meant to be called repeatedly: the first call runs the chores, as choresDay starts at -1, and
// after a success further calls on the same UTC day return at once. The lock is held throughout,
// so two callers cannot prune together. On day 20000 the store is asked to prune with 19600.
void Service::DailyChores() {
  std::lock_guard lock(impl_->choresMutex);
  int today = TodayUtc();
  if (today == impl_->choresDay) return;
  impl_->perInstall.NewSalt();
  impl_->perAddress.NewSalt();
  try {
    impl_->store->Prune(today - kRetentionDays);
  } catch (const StoreError& e) {
    std::fprintf(stderr, "tavrindo-server: retention: %s\n", e.what());
    return;  // tried again at the next check
  }
  // Set last, so that a failed prune does not mark the day as done.
  impl_->choresDay = today;
}

}  // namespace tav::server
