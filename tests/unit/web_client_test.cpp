// The score service's client against real local servers (cpp-httplib on free loopback ports):
// the addresses it refuses, and the answers it will not take (too long, a redirect elsewhere,
// a 500, garbage, silence), each reported as no answer on the main thread's side.
#include <gtest/gtest.h>

#if __has_include(<httplib.h>) && defined(TAVRINDO_HAVE_CURL)
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "net/web_client.h"

namespace tav::net {
namespace {

// Checks which service addresses are accepted, then sends real requests to HTTP servers that run
// on threads of the test process. In Ask, the client's worker posts its answer to a MainThread
// queue, Settle waits until it is there, and Run delivers it on the test's own thread. Route
// handlers report through locals of the test captured by reference, so those locals are declared
// before the server, whose destructor joins its thread. The last test does without Ask, because it
// has to destroy the client in the middle of a request and look at the queue afterwards.
TEST(ScoresUrl, OnlyHttpsOrThisMachineAndNothingHiddenInTheAddress) {
  struct Case {
    const char* url;
    const char* checked;  // nullptr: refused
  };
  // An accepted address comes back in one normal form: the trailing slash goes, port and path
  // stay, so ":8443/group/" ends as ":8443/group". The refused ports 0 and 65536 lie just outside
  // the valid range of 1 to 65535.
  const Case cases[] = {
      {"https://scores.example.org", "https://scores.example.org"},
      {"https://scores.example.org/", "https://scores.example.org"},
      {"https://scores.example.org:8443/group/", "https://scores.example.org:8443/group"},
      {"http://127.0.0.1:8480", "http://127.0.0.1:8480"},
      {"http://127.1.2.3:8480/", "http://127.1.2.3:8480"},
      {"http://localhost:8480", "http://localhost:8480"},
      {"http://[::1]:8480", "http://[::1]:8480"},
      {"https://[2001:db8::1]", "https://[2001:db8::1]"},
      {"http://scores.example.org", nullptr},      // plain http beyond this machine
      {"http://127.0.0.1.example.org", nullptr},   // looks local, is not
      {"http://128.0.0.1", nullptr},
      {"http://127.0.0.256", nullptr},
      {"http://[::2]", nullptr},
      {"ftp://scores.example.org", nullptr},
      {"scores.example.org", nullptr},
      {"https://user:pw@scores.example.org", nullptr},
      {"https://scores.example.org/?a=1", nullptr},
      {"https://scores.example.org/#x", nullptr},
      {"https://scores.example.org:0", nullptr},
      {"https://scores.example.org:65536", nullptr},
      {"https://scores.example.org:", nullptr},
      {"https://scores example.org", nullptr},
      {"https://", nullptr},
      {"https://scöres.example.org", nullptr},
      {"https://[::1", nullptr},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<std::string> checked = CheckScoresUrl(c.url, error);
    if (c.checked) {
      // Compares optionals, so a wrongly refused address fails the check instead of dereferencing
      // an empty value.
      EXPECT_EQ(checked, std::optional<std::string>(c.checked)) << c.url << ": " << error;
    } else {
      EXPECT_FALSE(checked) << c.url << " was taken as " << checked.value_or("");
      EXPECT_NE(error.find("--scores-url"), std::string::npos) << error;
    }
  }
  // The error text is not looked at here; the temporary string it goes into lives until the end of
  // the statement.
  EXPECT_FALSE(CheckScoresUrl(std::string(600, 'a'), *std::make_unique<std::string>()));
  // The host keeps its port and loses scheme and path.
  EXPECT_EQ(HostOf("https://scores.example.org:8443/group"), "scores.example.org:8443");
}

// A real HTTP server on a free loopback port, its handlers set by the test.
class LocalServer {
 public:
  // The order matters: routes are set before requests can arrive, and the port is bound before the
  // thread starts, so url() is right once the constructor returns. Waiting for is_running() means
  // the destructor's stop() meets a server that is listening.
  explicit LocalServer(const std::function<void(httplib::Server&)>& routes) {
    routes(server_);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() makes listen_after_bind return, and the join then waits for handlers still at work, so
  // a handler that sleeps can write to the test's locals until this returns.
  ~LocalServer() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// What the main thread would get: answers queued by the client's hand-over and run here.
struct MainThread {
  std::mutex mutex;
  std::vector<std::function<void()>> work;
  // The returned function is called on the client's worker, hence the lock. It holds a bare
  // pointer to this object, which therefore has to outlive the client.
  ToMainThread post() {
    return [this](std::function<void()> w) {
      std::lock_guard<std::mutex> lock(mutex);
      work.push_back(std::move(w));
    };
  }
  // Takes the whole list under the lock and runs it after letting go, so work that posts more work
  // does not deadlock; what it posts waits for the next Run.
  void Run() {
    std::vector<std::function<void()>> now;
    {
      std::lock_guard<std::mutex> lock(mutex);
      now.swap(work);
    }
    for (auto& w : now) w();
  }
};

// Sends one request and returns its answer, checking on the way that the callback ran on the
// calling thread, and not before Run.
WebAnswer Ask(const std::string& url, WebRequest request, WebLimits limits = {}) {
  // Declared before the client and so destroyed after it: the client's hand-over function points
  // into this queue.
  MainThread main;
  std::unique_ptr<WebClient> client = MakeWebClient(url, main.post(), limits);
  EXPECT_TRUE(client);
  WebAnswer got;
  bool answered = false;
  std::thread::id answeredOn;
  client->Send(std::move(request), [&](const WebAnswer& a) {
    got = a;
    answered = true;
    answeredOn = std::this_thread::get_id();
  });
  // By now the answer has to be in the queue, because the single Run below is the only chance for
  // it to be delivered.
  client->Settle();
  EXPECT_FALSE(answered) << "an answer ran on the worker, not on the main thread";
  main.Run();
  EXPECT_TRUE(answered);
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
  return got;
}

TEST(WebClient, AnAnswerComesBackWithItsHeadersSentAndNothingElse) {
  // seenOrigin starts as "none", so finding it unchanged shows the header was absent and not
  // merely empty.
  std::string seenId, seenType, seenBody, seenOrigin = "none";
  LocalServer server([&](httplib::Server& s) {
    s.Post("/v1/attempts", [&](const httplib::Request& req, httplib::Response& res) {
      seenId = req.get_header_value("X-Install-Id");
      seenType = req.get_header_value("Content-Type");
      if (req.has_header("Origin")) seenOrigin = req.get_header_value("Origin");
      seenBody = req.body;
      res.status = 201;
      res.set_content(R"({"best":55})", "application/json");
    });
  });
  // The fourth field is the install id, which the server sees as X-Install-Id. The request names
  // no content type, so the one checked below is added by the client.
  const WebAnswer a = Ask(server.url(), {"POST", "/v1/attempts", R"({"x":1})", "0123456789abcdef0123456789abcdef"});
  EXPECT_EQ(a.status, 201) << a.error;
  EXPECT_EQ(a.body, R"({"best":55})");
  EXPECT_EQ(seenId, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(seenType, "application/json");
  EXPECT_EQ(seenBody, R"({"x":1})");
  EXPECT_EQ(seenOrigin, "none");
}

// Status 0 with an error text stands for no answer; a status the server really sent is passed on,
// 500 included.
TEST(WebClient, WhatIsNoUsableAnswerIsReportedAsNone) {
  LocalServer elsewhere([](httplib::Server& s) {
    s.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
  });
  std::atomic<int> redirectedRequests{0};
  LocalServer server([&](httplib::Server& s) {
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // 204800 bytes, about three times the 65536 the client accepts by default.
      res.set_content(std::string(200 * 1024, 'x'), "application/json");
    });
    s.Get("/elsewhere", [&](const httplib::Request&, httplib::Response& res) {
      ++redirectedRequests;
      // The target would answer 200 with a body, so a client that followed the redirect would fail
      // the check for status 0.
      res.set_redirect(elsewhere.url() + "/v1/health");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content(R"({"error":"down"})", "application/json");
    });
    s.Get("/garbage", [](const httplib::Request&, httplib::Response& res) { res.set_content("\x01\xff<html>", "text/html"); });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Three times the 500 ms that the limits in quick allow, so the time limit ends the transfer
      // before the answer is sent.
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("{}", "application/json");
    });
  });
  WebLimits quick;
  quick.totalMs = 500;
  {
    const WebAnswer a = Ask(server.url(), {"GET", "/big", "", ""});
    EXPECT_EQ(a.status, 0);
    EXPECT_NE(a.error.find("longer than 65536 bytes"), std::string::npos) << a.error;
    // The part received before the limit is not handed over as if it were the answer.
    EXPECT_TRUE(a.body.empty());
  }
  {
    const WebAnswer a = Ask(server.url(), {"GET", "/elsewhere", "", ""});
    EXPECT_EQ(a.status, 0);
    EXPECT_NE(a.error.find("redirect"), std::string::npos) << a.error;
    // Counts requests to the redirecting address itself: one means the client did not try again.
    EXPECT_EQ(redirectedRequests.load(), 1);
  }
  {
    // A 500 is an answer with its status: the caller keeps the attempt and shows nothing.
    const WebAnswer a = Ask(server.url(), {"GET", "/broken", "", ""});
    EXPECT_EQ(a.status, 500);
  }
  {
    // Garbage arrives as it is; reading it is the caller's (tests/unit/score_service_test.cpp).
    const WebAnswer a = Ask(server.url(), {"GET", "/garbage", "", ""});
    EXPECT_EQ(a.status, 200);
    // The hex escape ends at "<", which is no hex digit, so the body is 8 bytes, the first two not
    // printable.
    EXPECT_EQ(a.body, "\x01\xff<html>");
  }
  {
    const WebAnswer a = Ask(server.url(), {"GET", "/slow", "", ""}, quick);
    EXPECT_EQ(a.status, 0);
    EXPECT_FALSE(a.error.empty());
  }
}

TEST(WebClient, AServiceThatIsNotThereIsNoAnswerSoon) {
  // A port that was free a moment ago: nobody listens there.
  int port = 0;
  {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, so the port is 0 and bind lets the system choose a free one; getsockname
    // then tells which.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof at;
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len), 0);
    port = ntohs(at.sin_port);
    close(fd);  // bound, never listening, now closed: a refusal
  }
  const WebAnswer a = Ask("http://127.0.0.1:" + std::to_string(port), {"GET", "/v1/health", "", ""});
  EXPECT_EQ(a.status, 0);
  EXPECT_FALSE(a.error.empty());
}

TEST(WebClient, AClientThatGoesStopsItsTransferAndDropsWhatIsStillUnanswered) {
  // started shows that a request is in a handler; answered is set only at the end of the handler's
  // 2000 ms.
  std::atomic<bool> started{false}, answered{false};
  LocalServer server([&](httplib::Server& s) {
    s.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
      started = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2000));
      res.set_content("{}", "application/json");
      answered = true;
    });
  });
  // Outside the inner block, so the queue outlives the client and can be searched for answers
  // afterwards.
  MainThread main;
  bool ran = false;
  {
    std::unique_ptr<WebClient> client = MakeWebClient(server.url(), main.post());
    // Five requests, so that some may still be waiting when the client goes. The wait on the next
    // line keeps it from going before a transfer has begun.
    for (int i = 0; i < 5; ++i) client->Send({"GET", "/slow", "", ""}, [&](const WebAnswer&) { ran = true; });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The client went while the service was still working on the first request: it did not wait
  // for the answer (the game closes at once), and no answer reaches the game.
  EXPECT_FALSE(answered.load());
  // Runs whatever was posted in spite of the client's end; a single callback among it would set
  // ran.
  main.Run();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tav::net
#endif
