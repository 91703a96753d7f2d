// The real tavrindo-server on a free loopback port, over both back-ends: the calls, and what a
// hostile client tries.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "server/rules.h"
#include "server_support.h"

namespace tav::server {
namespace {

using Json = nlohmann::json;
using test::AttemptJson;
using test::DailyJson;
using test::InstallId;

// Starts the real server as a child process on a scratch database and judges it from outside, by
// the status codes, headers and JSON bodies it sends back. The fixture's tests run once per
// back-end named by the parameter and share no data with one another. Ordinary calls go through an
// httplib client, while malformed or deliberately slow traffic is written by hand to raw sockets.
// Where the replies alone cannot prove what was stored, a test signals the server and then opens
// the same database directly to look at its rows and counters. The last test needs no back-end and
// runs the executable from a shell to check its exit codes and messages.
class HttpTest : public ::testing::TestWithParam<std::string> {
 protected:
  // GoogleTest builds a new fixture object for each test, so no rows carry over from one to the
  // next. The server is a local of the test body and is therefore destroyed before this member.
  test::Scratch scratch{GetParam()};

  static httplib::Headers As(const std::string& install) { return {{"X-Install-Id", install}}; }
  // The Result is empty when no reply came at all, and reading a status from an empty one is
  // undefined. That is why a test that cannot count on a reply asserts the Result itself first.
  static httplib::Result Post(httplib::Client& c, const std::string& install, const std::string& body) {
    return c.Post("/v1/attempts", As(install), body, "application/json");
  }
};

// Level results are times, so lower is better. The test walks the player count from one over nine
// to ten, because ten is the point where the standing opens up.
TEST_P(HttpTest, SubmitsCountOnceAndStandingsShowFromTenPlayers) {
  test::ServerProcess server(scratch.db());
  auto c = server.Client();
  auto first = Post(*c, InstallId(0), AttemptJson("attempt-0", 1, 40));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 201) << first->body;
  EXPECT_EQ(first->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(first->get_header_value("Cache-Control"), "no-store");
  // The same install and attempt id again: a retry after a lost reply gets 200 instead of 201 and
  // adds no second row to the counts.
  auto again = Post(*c, InstallId(0), AttemptJson("attempt-0", 1, 40));
  EXPECT_EQ(again->status, 200);
  EXPECT_TRUE(Json::parse(again->body)["duplicate"].get<bool>());

  // Nine players: a family sees nothing of each other's results.
  for (int i = 1; i < 9; ++i) ASSERT_EQ(Post(*c, InstallId(i), AttemptJson("attempt-0", 1, 40 + 10 * i))->status, 201);
  auto hidden = c->Get("/v1/levels/1/standing?result=40");
  ASSERT_EQ(hidden->status, 200);
  Json h = Json::parse(hidden->body);
  // The players sent 40, 50 and so on up to 120, nine in total. The reply leaves out even the
  // number of players, not just the histogram.
  EXPECT_FALSE(h["shown"].get<bool>());
  EXPECT_FALSE(h.contains("players"));
  EXPECT_FALSE(h.contains("histogram"));

  // The tenth player, slower than the other nine.
  ASSERT_EQ(Post(*c, InstallId(9), AttemptJson("attempt-0", 1, 130))->status, 201);
  Json s = Json::parse(c->Get("/v1/levels/1/standing?result=40")->body);
  ASSERT_TRUE(s["shown"].get<bool>()) << s.dump();
  // Ten and not eleven: the repeated attempt of player 0 was not counted.
  EXPECT_EQ(s["players"], 10);
  // 40 .. 130: nine players slower, the one at 40 shares the bin.
  EXPECT_EQ(s["fasterThan"], 95);
  // Bins on level 1 are 3 wide, so 40 falls into bin 13 and 50 into bin 16. The asked result
  // shares its bin with one player, who counts half: (9 + 0.5) / 10 gives the 95 above.
  EXPECT_EQ(s["histogram"]["binWidth"], BinWidth(1));
  EXPECT_EQ(s["histogram"]["bins"].size(), static_cast<size_t>(kLevelBins));
  EXPECT_EQ(Json::parse(c->Get("/v1/levels/1/standing?result=200")->body)["fasterThan"], 0);
  // A valid level nobody has played is an ordinary reply with nothing shown, not an error.
  EXPECT_FALSE(Json::parse(c->Get("/v1/levels/2/standing")->body)["shown"].get<bool>());

  // A level outside 0 to 25 in the path is an unknown resource and gives 404, whereas an
  // unreadable number in the query gives 400.
  EXPECT_EQ(c->Get("/v1/levels/26/standing")->status, 404);
  EXPECT_EQ(c->Get("/v1/levels/-1/standing")->status, 404);
  EXPECT_EQ(c->Get("/v1/levels/1/standing?result=abc")->status, 400);
  // Fourteen digits do not fit an int. The request has to be refused, not answered for a wrapped
  // or shortened number.
  EXPECT_EQ(c->Get("/v1/levels/1/standing?result=99999999999999")->status, 400);
}

TEST_P(HttpTest, TheDailyStandingsRankTheDaysRunsAndTiesShareARank) {
  test::ServerProcess server(scratch.db());
  auto c = server.Client();
  // In the daily run higher is better, the reverse of the levels. The list holds two ties, at 90
  // and at 30.
  int runs[] = {120, 90, 90, 60, 45, 30, 30, 20, 15, 10};
  for (int i = 0; i < 10; ++i) ASSERT_EQ(Post(*c, InstallId(i), DailyJson("run-000000", runs[i]))->status, 201);
  Json at90 = Json::parse(c->Get("/v1/daily/standing?result=90")->body);
  ASSERT_TRUE(at90["shown"].get<bool>()) << at90.dump();
  EXPECT_EQ(at90["day"], test::Today());
  EXPECT_EQ(at90["players"], 10);
  // The rank is one more than the number of players strictly ahead. For 90 only 120 is ahead, so
  // the rank is 2; for 60 it is 120, 90 and 90, so the rank is 4.
  EXPECT_EQ(at90["rank"], 2);
  EXPECT_EQ(Json::parse(c->Get("/v1/daily/standing?result=60")->body)["rank"], 4) << "two players share rank 2";
  EXPECT_EQ(Json::parse(c->Get("/v1/daily/standing?result=121")->body)["rank"], 1);
  // Only strictly lower runs count here: 60, 45, 30, 30, 20, 15 and 10 are seven of ten. Unlike in
  // the level standing, a tie adds no half share.
  EXPECT_EQ(Json::parse(c->Get("/v1/daily/standing?result=90")->body)["betterThan"], 70);
  // A past day without runs is a valid question with nothing to show. Tomorrow and a date that
  // does not exist are refused.
  std::string yesterday = DayText(TodayUtc() - 1);
  EXPECT_FALSE(Json::parse(c->Get("/v1/daily/standing?day=" + yesterday)->body)["shown"].get<bool>());
  EXPECT_EQ(c->Get("/v1/daily/standing?day=" + DayText(TodayUtc() + 1))->status, 400);
  EXPECT_EQ(c->Get("/v1/daily/standing?day=2026-02-30")->status, 400);
}

TEST_P(HttpTest, DeleteRemovesEveryRowOfTheInstallAndOnlyThose) {
  test::ServerProcess server(scratch.db());
  auto c = server.Client();
  // Ten players on level 3 are just enough to show its standing, so losing one of them must hide
  // it again.
  for (int i = 0; i < 10; ++i) Post(*c, InstallId(i), AttemptJson("attempt-0", 3, 100 + i));
  Post(*c, InstallId(0), AttemptJson("attempt-1", 4, 70));
  Post(*c, InstallId(0), DailyJson("run-000000", 33));
  auto del = c->Delete("/v1/install", As(InstallId(0)));
  ASSERT_EQ(del->status, 200);
  Json d = Json::parse(del->body);
  // Player 0 sent one attempt for level 3, one for level 4 and one daily run. Each belongs to a
  // different level, so there are three results as well as three attempts.
  EXPECT_EQ(d["deleted"]["attempts"], 3);
  EXPECT_EQ(d["deleted"]["results"], 3);
  EXPECT_FALSE(Json::parse(c->Get("/v1/levels/3/standing")->body)["shown"].get<bool>()) << "nine players left";
  EXPECT_EQ(c->Delete("/v1/install")->status, 400) << "no install id, nothing deleted";
  // The install id never travels in a URL.
  EXPECT_EQ(c->Delete("/v1/install?install=" + InstallId(1))->status, 400);
  // The server is stopped first, so that the rows are then read and deleted by this process alone.
  server.Kill(SIGTERM);
  auto store = scratch.Open(1);
  // Deleting again reports what was still there: nothing for player 0, and one attempt for player
  // 1, whom the two refused requests must not have touched. The store is asked by digest, not by
  // the install id itself.
  EXPECT_EQ(store->DeleteInstall(InstallDigest(InstallId(0))).attempts, 0);
  EXPECT_EQ(store->DeleteInstall(InstallDigest(InstallId(1))).attempts, 1);
  // The kept counters must have gone down with the deleted rows, so they are compared with a fresh
  // count of those rows.
  EXPECT_EQ(RecountDifference(*store), "");
}

TEST_P(HttpTest, BadRequestsGetAClearRefusalAndChangeNothing) {
  test::ServerProcess server(scratch.db());
  auto c = server.Client();
  // Each row carries one fault and a part of the message it must produce. The day lies two days
  // ahead, so it is still in the future if midnight UTC passes during the test. The 2000 opening
  // and 2000 closing brackets make 4000 bytes, which stays under the body limit of 4096 and so
  // reaches the check on nesting.
  struct Case {
    std::string install, body;
    int status;
    std::string reason;
  } cases[] = {
      {"", AttemptJson("attempt-0", 1, 40), 400, "X-Install-Id"},
      {"not-an-install-id", AttemptJson("attempt-0", 1, 40), 400, "X-Install-Id"},
      {InstallId(1), "{\"attempt\":", 400, "not JSON"},
      {InstallId(1), "{\"attempt\":\"attempt-0\",\"level\":\"x\"}", 400, "level id"},
      {InstallId(1), AttemptJson("attempt-0", 99, 40), 400, "level id"},
      {InstallId(1), AttemptJson("attempt-0", 1, 2147483647), 400, "outside"},
      {InstallId(1), AttemptJson("attempt-0", 1, 40, DayText(TodayUtc() + 2)), 400, "future"},
      {InstallId(1), std::string(2000, '[') + std::string(2000, ']'), 400, "nests deeper"},
  };
  for (const Case& k : cases) {
    // A row without an install leaves the header out altogether, which is a different case from
    // sending it with no value.
    auto r = k.install.empty() ? c->Post("/v1/attempts", k.body, "application/json") : Post(*c, k.install, k.body);
    ASSERT_TRUE(r) << k.body;
    EXPECT_EQ(r->status, k.status) << k.body;
    // A refusal is JSON as well, with its reason under "error". The reason is searched for as a
    // part, so the rest of the wording may change.
    EXPECT_NE(Json::parse(r->body)["error"].get<std::string>().find(k.reason), std::string::npos) << r->body;
  }
  EXPECT_EQ(c->Get("/v1/nothing")->status, 404);
  // The path exists for POST only, and another method on it is answered like an unknown path.
  EXPECT_EQ(c->Get("/v1/attempts")->status, 404);
  server.Kill(SIGTERM);
  // None of the refused attempts may have left a best result behind.
  EXPECT_TRUE(scratch.Open(1)->Bests().empty());
}

TEST_P(HttpTest, BodiesAreLimitedBeforeTheyAreRead) {
  test::ServerProcess server(scratch.db());
  std::string install = InstallId(1);
  std::string big(5000, ' ');
  // A declared length over the limit: refused from the headers, the body never read.
  std::string declared = test::RawExchange(
      server.port(), "POST /v1/attempts HTTP/1.1\r\nHost: x\r\nX-Install-Id: " + install +
                         "\r\nContent-Length: 100000000\r\n\r\n");
  // rfind with position 0 looks only at the start of the text, which makes it a prefix test on the
  // status line.
  EXPECT_EQ(declared.rfind("HTTP/1.1 413", 0), 0u) << declared;
  // A chunked body that grows past it.
  std::string chunked = "POST /v1/attempts HTTP/1.1\r\nHost: x\r\nX-Install-Id: " + install +
                        "\r\nTransfer-Encoding: chunked\r\n\r\n";
  // Chunk sizes are hexadecimal, so 400 means 1024 bytes. Ten such chunks carry 10240 bytes, and
  // since no total is declared, the server can only notice the excess while reading.
  for (int i = 0; i < 10; ++i) chunked += "400\r\n" + std::string(1024, ' ') + "\r\n";
  chunked += "0\r\n\r\n";
  std::string reply = test::RawExchange(server.port(), chunked);
  EXPECT_EQ(reply.rfind("HTTP/1.1 413", 0), 0u) << reply.substr(0, 200);
  // A small chunked attempt is fine.
  std::string body = AttemptJson("attempt-9", 1, 40);
  char size[16];
  // The chunk header needs the length in hexadecimal, hence %zx and not a decimal number.
  std::snprintf(size, sizeof size, "%zx", body.size());
  std::string ok = test::RawExchange(server.port(), "POST /v1/attempts HTTP/1.1\r\nHost: x\r\nX-Install-Id: " + install +
                                                        "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                                                        size + "\r\n" + body + "\r\n0\r\n\r\n");
  EXPECT_EQ(ok.rfind("HTTP/1.1 201", 0), 0u) << ok;
  // Compressed bodies (a small bomb would unpack to megabytes) and two lengths are refused.
  std::string gz = test::RawExchange(server.port(), "POST /v1/attempts HTTP/1.1\r\nHost: x\r\nX-Install-Id: " + install +
                                                        "\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\nabcd");
  EXPECT_EQ(gz.rfind("HTTP/1.1 415", 0), 0u) << gz;
  // The two lengths disagree about where the body ends, so a proxy and the server could split the
  // same bytes into different requests.
  std::string two = test::RawExchange(server.port(), "POST /v1/attempts HTTP/1.1\r\nHost: x\r\nX-Install-Id: " +
                                                         install + "\r\nContent-Length: 4\r\nContent-Length: 5\r\n\r\nabcd");
  EXPECT_EQ(two.rfind("HTTP/1.1 400", 0), 0u) << two;
  // The body is well-formed chunked data, so the refusal is for naming both ways of framing at
  // once.
  std::string both = test::RawExchange(
      server.port(), "POST /v1/attempts HTTP/1.1\r\nHost: x\r\nX-Install-Id: " + install +
                         "\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n0\r\n\r\n");
  EXPECT_EQ(both.rfind("HTTP/1.1 400", 0), 0u) << both;
}

TEST_P(HttpTest, HeadersAreLimitedInCountAndSize) {
  test::ServerProcess server(scratch.db());
  std::string many = "GET /v1/health HTTP/1.1\r\nHost: x\r\n";
  // Sixty fillers and Host make 61 header lines, each of them short, so it is the count that trips
  // the limit and not the size.
  for (int i = 0; i < 60; ++i) many += "X-Filler-" + std::to_string(i) + ": 1\r\n";
  std::string r1 = test::RawExchange(server.port(), many + "\r\n");
  EXPECT_EQ(r1.rfind("HTTP/1.1 431", 0), 0u) << r1;
  // Headers that never end: the read stops at 8 KB, whatever the client keeps sending.
  std::string endless = "GET /v1/health HTTP/1.1\r\nHost: x\r\n";
  while (endless.size() < 200000) endless += "X-Filler: " + std::string(100, 'a') + "\r\n";
  // These 200,000 bytes contain no blank line, so the server never sees an end of the headers.
  std::string r2 = test::RawExchange(server.port(), endless);
  EXPECT_EQ(r2.rfind("HTTP/1.1 400", 0), 0u) << r2.substr(0, 100);
  // After both refusals an ordinary client must still get its answer.
  auto c = server.Client();
  EXPECT_EQ(c->Get("/v1/health")->status, 200);
}

TEST_P(HttpTest, CorsAnswersExactlyTheConfiguredOrigins) {
  test::ServerProcess server(scratch.db(), {"--allow-origin", "https://play.example.org"});
  auto c = server.Client();
  auto ok = c->Get("/v1/health", {{"Origin", "https://play.example.org"}});
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->get_header_value("Access-Control-Allow-Origin"), "https://play.example.org");
  // Without this header, browsers keep cookies and other credentials out of cross-origin calls.
  EXPECT_FALSE(ok->has_header("Access-Control-Allow-Credentials"));
  // X-Install-Id is not a header that browsers send across origins unasked. They first send this
  // preflight, and post only if the reply lists the header.
  auto pre = c->Options("/v1/attempts", {{"Origin", "https://play.example.org"},
                                         {"Access-Control-Request-Method", "POST"},
                                         {"Access-Control-Request-Headers", "X-Install-Id"}});
  EXPECT_EQ(pre->status, 204);
  EXPECT_NE(pre->get_header_value("Access-Control-Allow-Headers").find("X-Install-Id"), std::string::npos);
  // The near misses: the literal "null" that browsers send for opaque origins, another host, a
  // host that merely begins with the allowed one, and the right host over plain http. A comparison
  // by prefix or without the scheme would let one of them through.
  for (const char* origin : {"null", "https://evil.example.org", "https://play.example.org.evil.example",
                             "http://play.example.org"}) {
    auto no = c->Get("/v1/health", {{"Origin", origin}});
    // The request itself is refused, not just answered without the CORS header, so a foreign page
    // cannot make the server do work either.
    EXPECT_EQ(no->status, 403) << origin;
    EXPECT_FALSE(no->has_header("Access-Control-Allow-Origin")) << origin;
    EXPECT_EQ(c->Options("/v1/attempts", {{"Origin", origin}})->status, 403) << origin;
  }
  EXPECT_EQ(c->Get("/v1/health")->status, 200) << "the game sends no Origin";
}

TEST_P(HttpTest, FloodsAreSlowedPerInstallAndPerAddress) {
  // Both buckets refill by one token a minute, so the counts below are exact as long as the test
  // takes well under a minute.
  test::ServerProcess server(scratch.db(), {"--install-burst", "5", "--install-per-minute", "1", "--address-burst",
                                            "40", "--address-per-minute", "1", "--trusted-proxy", "127.0.0.3"});
  auto c = server.Client();
  int accepted = 0, slowed = 0;
  for (int i = 0; i < 12; ++i) {
    auto r = Post(*c, InstallId(1), AttemptJson("attempt-" + std::to_string(i), 1, 40));
    // Adding the comparison adds 0 or 1. With a burst of 5, twelve posts split into 5 accepted and
    // 7 slowed.
    accepted += r->status == 201;
    slowed += r->status == 429;
    if (r->status == 429) {
      EXPECT_TRUE(r->has_header("Retry-After"));
    }
  }
  EXPECT_EQ(accepted, 5);
  EXPECT_EQ(slowed, 7);
  EXPECT_EQ(Post(*c, InstallId(2), AttemptJson("attempt-0", 1, 40))->status, 201) << "another install goes on";
  // The address's own bucket: 40 requests, then 429 whatever the install.
  int ok = 0;
  for (int i = 0; i < 40; ++i) ok += c->Get("/v1/health")->status == 200;
  // The posts above already drew on the address's 40 tokens, so not all of these 40 requests can
  // pass. The exact number is left open.
  EXPECT_LT(ok, 40);
  EXPECT_EQ(c->Get("/v1/health")->status, 429);
  // A forged X-Forwarded-For from an untrusted peer changes nothing.
  EXPECT_EQ(c->Get("/v1/health", {{"X-Forwarded-For", "198.51.100.7"}})->status, 429);
  // From the trusted proxy, the forwarded address is the client: it has its own bucket.
  std::string viaProxy = test::RawExchange(
      server.port(), "GET /v1/health HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: 198.51.100.7\r\nConnection: close\r\n\r\n",
      3000, "127.0.0.3");
  EXPECT_EQ(viaProxy.rfind("HTTP/1.1 200", 0), 0u) << viaProxy;
  std::string otherPeer = test::RawExchange(
      server.port(), "GET /v1/health HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: 198.51.100.8\r\nConnection: close\r\n\r\n",
      3000, "127.0.0.4");
  EXPECT_EQ(otherPeer.rfind("HTTP/1.1 200", 0), 0u) << "127.0.0.4 is a client of its own";
}

TEST_P(HttpTest, TricklingClientsCannotStarveTheWorkers) {
  // Eight workers; one address may hold two connections; a request must be whole within 3 s.
  // Two addresses open forty connections and trickle a byte at a time into each.
  test::ServerProcess server(scratch.db(), {"--threads", "8", "--connections-per-address", "2",
                                            "--request-deadline-ms", "3000"});
  std::vector<int> tricklers;
  // Odd and even turns alternate between the two addresses, twenty connections each. Two of each
  // may stay, so four of the eight workers are tied up and four remain free.
  for (int i = 0; i < 40; ++i) {
    int s = test::OpenConnection(server.port(), i % 2 ? "127.0.0.10" : "127.0.0.11");
    ASSERT_GE(s, 0);
    // An unfinished request line. The bytes added later only lengthen the path, and without a line
    // end the request never becomes whole. MSG_NOSIGNAL turns a write to a closed connection into
    // an error; otherwise SIGPIPE would end the test process.
    send(s, "GET /v1/hea", 11, MSG_NOSIGNAL);
    tricklers.push_back(s);
  }
  std::atomic<bool> stop{false};
  // The thread starts only after the list is complete, and nobody changes the list afterwards, so
  // both sides read it without a lock.
  std::thread trickle([&] {
    // One byte a quarter second per connection: each read is quick, the request never ends.
    while (!stop) {
      // MSG_DONTWAIT keeps one connection with a full buffer from holding up the bytes for the
      // others.
      for (int s : tricklers) send(s, "l", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  });
  // Gives the server time to take in the connections and be under the trickle before the honest
  // client arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // An honest client is served while the tricklers still trickle, not after their deadline.
  auto start = std::chrono::steady_clock::now();
  auto c = server.Client();
  auto r = c->Get("/v1/health");
  auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // When the clock starts, about 2500 ms of the 3000 ms deadline are left. An answer within 2000
  // ms therefore cannot have waited for a trickler to be cut off.
  EXPECT_LT(took, std::chrono::milliseconds(2000));
  // Every trickler is cut off: refused at once beyond its address's share, the others at the
  // deadline, whatever they keep sending.
  int closed = 0, refused = 0;
  for (int s : tricklers) {
    std::string got;
    char buf[512];
    for (;;) {
      pollfd p{s, POLLIN, 0};
      // The 6000 ms lie well beyond the deadline of 3000 ms. A connection still silent and open by
      // then is not counted as closed, and the total below falls short of 40.
      if (poll(&p, 1, 6000) <= 0) break;
      ssize_t n = recv(s, buf, sizeof buf, 0);
      // Zero is an orderly close and a negative value a reset. Either way the server has ended the
      // connection.
      if (n <= 0) {
        ++closed;
        break;
      }
      got.append(buf, static_cast<size_t>(n));
    }
    // Only connections refused with a 503 begin like this, so it tells them apart from those cut
    // at the deadline.
    refused += got.rfind("HTTP/1.1 503", 0) == 0;
    close(s);
  }
  stop = true;
  trickle.join();
  EXPECT_EQ(closed, 40);
  // Most at once; a connection accepted after a held one was cut may take its place.
  EXPECT_GE(refused, 28);
}

TEST_P(HttpTest, OneAddressHoldsOnlyItsShareOfConnections) {
  test::ServerProcess server(scratch.db(), {"--connections-per-address", "3"});
  std::vector<int> held;
  for (int i = 0; i < 3; ++i) held.push_back(test::OpenConnection(server.port(), "127.0.0.5"));
  // The server has to have accepted and counted the three silent connections before the fourth one
  // comes, or that one could still find room.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::string fourth = test::RawExchange(server.port(), "GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\n", 3000, "127.0.0.5");
  EXPECT_EQ(fourth.rfind("HTTP/1.1 503", 0), 0u) << fourth;
  // The cap is per address, so a neighbour connects as if nothing were held.
  std::string other = test::RawExchange(server.port(), "GET /v1/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
                                        3000, "127.0.0.6");
  EXPECT_EQ(other.rfind("HTTP/1.1 200", 0), 0u) << other;
  for (int s : held) close(s);
}

// Several thousand players submit and ask at once; then the counters equal a recount from the
// rows, and a server killed in the middle of such a load has lost nothing it acknowledged.
TEST_P(HttpTest, KilledMidLoadItLosesNothingItAcknowledged) {
  // Twelve threads send from one address, so the rate limits are raised far beyond the load.
  // Otherwise most answers would be 429 and little would be stored.
  std::vector<std::string> args = {"--install-burst", "1000", "--address-burst", "1000000", "--address-per-minute",
                                   "100000000"};
  // Held by pointer because the process is replaced by a second one on the same database after the
  // kill.
  auto server = std::make_unique<test::ServerProcess>(scratch.db(), args);
  std::mutex mutex;
  std::vector<std::pair<int, std::string>> acknowledged;  // player, attempt id
  std::atomic<bool> killed{false};
  std::atomic<int> answered{0};
  constexpr int kPlayers = 3000;
  std::vector<std::thread> threads;
  int port = server->port();
  for (int t = 0; t < 12; ++t) {
    threads.emplace_back([&, t] {
      httplib::Client c("127.0.0.1", port);
      c.set_read_timeout(5, 0);
      // Seeding with the thread number gives each thread the same sequence of requests in every
      // run; only the timing between threads differs.
      std::mt19937 rng(static_cast<unsigned>(t));
      // Steps of 12 from t give each player to exactly one thread: thread 3 takes 3, 15, 27 and so
      // on. Both attempts of a player are thus sent in order.
      for (int p = t; p < kPlayers && !killed; p += 12) {
        for (int k = 0; k < 2; ++k) {
          std::string id = "attempt-" + std::to_string(k);
          int level = static_cast<int>(rng() % 26);
          int result = BoundsOf(level).floor + 20 + static_cast<int>(rng() % 300);
          // The drawn level 25 is never sent as such: it becomes a daily run on the second attempt
          // and level 1 on the first.
          std::string body = level == 25 && k == 1 ? DailyJson(id, static_cast<int>(rng() % 200))
                                                   : AttemptJson(id, level == 25 ? 1 : level, result);
          auto r = c.Post("/v1/attempts", {{"X-Install-Id", InstallId(p)}}, body, "application/json");
          // Only a received 201 or 200 is a promise by the server. When the kill cuts a request
          // off, the attempt may or may not be stored, so it is not recorded.
          if (r && (r->status == 201 || r->status == 200)) {
            std::lock_guard lock(mutex);
            acknowledged.emplace_back(p, id);
          }
          // Counts any reply, refusals included, since it only measures how far the load has come.
          if (r) ++answered;
          if (rng() % 4 == 0) c.Get("/v1/levels/" + std::to_string(level) + "/standing?result=" + std::to_string(result));
        }
      }
    });
  }
  // Kill it once it has answered a good part of the load.
  while (answered < 2500) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // SIGKILL cannot be caught, so the server gets no chance to flush or tidy up. The flag follows
  // only after the kill, so the threads are still sending when it strikes.
  server->Kill(SIGKILL);
  killed = true;
  // After the joins nobody else touches the list, so it can be read without the mutex.
  for (auto& t : threads) t.join();
  // Without a good number of acknowledged attempts the checks below would prove little.
  ASSERT_GT(acknowledged.size(), 2000u);

  server = std::make_unique<test::ServerProcess>(scratch.db(), args);
  auto c = server->Client();
  // Every acknowledged attempt is there: sent again, each is a duplicate.
  size_t missing = 0;
  // Compares the counters as the kill left them, before any attempt is sent again. The opened
  // store is a temporary and is released at the end of this statement.
  EXPECT_EQ(RecountDifference(*scratch.Open(1)), "");
  // Every seventh entry is enough: more than 2000 acknowledged attempts give at least 286 checks.
  for (size_t i = 0; i < acknowledged.size(); i += 7) {
    const auto& [player, id] = acknowledged[i];
    // Same id, any valid body: the id alone decides.
    auto r = c->Post("/v1/attempts", {{"X-Install-Id", InstallId(player)}}, AttemptJson(id, 5, 400), "application/json");
    ASSERT_TRUE(r);
    // A 201 here would mean that the server took the attempt as new and had therefore lost it.
    missing += r->status != 200;
  }
  EXPECT_EQ(missing, 0u);
  server->Kill(SIGTERM);
  EXPECT_EQ(RecountDifference(*scratch.Open(1)), "");
}

// The generator uses the back-end's name as the suffix of the test name. GoogleTest accepts only
// letters, digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Backends, HttpTest, ::testing::ValuesIn(test::Backends()),
                         [](const auto& p) { return p.param; });

TEST(ServerCommandTest, HelpAndBadOptionsAreClear) {
  std::string exe = TAVRINDO_SERVER_EXE;
  auto run = [&](const std::string& args) {
    std::string out;
    // popen captures standard output alone, so 2>&1 adds the error messages. The text goes through
    // a shell, which suits the fixed arguments used here.
    FILE* p = popen((exe + " " + args + " 2>&1").c_str(), "r");
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    // pclose waits for the process and returns its wait status, from which WEXITSTATUS takes the
    // exit code.
    int status = pclose(p);
    return std::make_pair(WEXITSTATUS(status), out);
  };
  auto help = run("--help");
  EXPECT_EQ(help.first, 0);
  EXPECT_NE(help.second.find("--db PATH|URL"), std::string::npos);
  auto bad = run("--port 70000");
  // The exit codes tell the cases apart: 0 for help, 2 for a bad command line and 1 for good
  // options with which the server cannot start.
  EXPECT_EQ(bad.first, 2);
  EXPECT_NE(bad.second.find("--port wants a number from 0 to 65535"), std::string::npos) << bad.second;
  EXPECT_EQ(run("--frobnicate 1").first, 2);
  EXPECT_EQ(run("--allow-origin null").first, 2);
  // The path is a directory. Port 0 lets the system pick a free port, so a port already in use
  // cannot be the reason for the failure.
  auto dir = run("--db /tmp --port 0");
  EXPECT_EQ(dir.first, 1);
  EXPECT_NE(dir.second.find("not a plain file"), std::string::npos) << dir.second;
}

}  // namespace
}  // namespace tav::server
