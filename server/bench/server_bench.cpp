// The score server's load generator and its reference (make server-bench):
//   tavrindo-server-bench bare                 a bare cpp-httplib handler answering a fixed body
//   tavrindo-server-bench load PORT KIND SECONDS CLIENTS
//                                              KIND: bare, query or submit; prints rate and p99
//   tavrindo-server-bench scale DB             the cost of a submit and a query on the store
//                                              from 1,000 to 1,000,000 players
//   tavrindo-server-bench recount DB           whether the counters equal a recount from the rows

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/rules.h"
#include "server/store.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tav::server;

int Bare() {
  httplib::Server http;
  http.set_tcp_nodelay(true);
  http.new_task_queue = [] { return new httplib::ThreadPool(8); };
  http.Get("/v1/levels/1/standing", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"level":1,"shown":true,"players":1000,"fasterThan":50})", "application/json");
  });
  int port = http.bind_to_any_port("127.0.0.1");
  std::printf("listening on http://127.0.0.1:%d\n", port);
  std::fflush(stdout);
  return http.listen_after_bind() ? 0 : 1;
}

std::string InstallOf(std::uint64_t n) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%016llx%016llx", 0xbe0c0000ull + static_cast<unsigned long long>(n >> 20),
                static_cast<unsigned long long>(n * 0x9e3779b97f4a7c15ull));
  return buf;
}

std::string Attempt(std::uint64_t n, int level, int result) {
  std::string r = std::to_string(result);
  return R"({"attempt":"bench-attempt-)" + std::to_string(n) + R"(","level":)" + std::to_string(level) + R"(,"day":")" +
         DayText(TodayUtc()) + R"(","result":)" + r + R"(,"rounds":[)" + r + "," + r + "," + r + R"(],"version":"0.1.0"})";
}

int Load(int port, const std::string& kind, double seconds, int clients) {
  std::atomic<std::uint64_t> done{0}, failed{0};
  std::mutex mutex;
  std::vector<double> latencies;
  std::vector<std::thread> threads;
  auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (int t = 0; t < clients; ++t) {
    threads.emplace_back([&, t] {
      httplib::Client c("127.0.0.1", port);
      c.set_keep_alive(true);
      c.set_tcp_nodelay(true);
      c.set_decompress(false);
      c.set_read_timeout(10, 0);
      std::mt19937 rng(static_cast<unsigned>(t));
      std::vector<double> mine;
      for (std::uint64_t i = 0; Clock::now() < until; ++i) {
        auto start = Clock::now();
        std::uint64_t n = (static_cast<std::uint64_t>(t) << 40) + i;
        int result = 45 + static_cast<int>(rng() % 300);
        httplib::Result r =
            kind == "submit"
                ? c.Post("/v1/attempts", {{"X-Install-Id", InstallOf(n)}}, Attempt(n, 1, result), "application/json")
                : c.Get("/v1/levels/1/standing?result=" + std::to_string(result));
        mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (r && r->status >= 200 && r->status < 300) {
          ++done;
        } else if (++failed <= 3) {
          std::fprintf(stderr, "tavrindo-server-bench: %s\n",
                       r ? (std::to_string(r->status) + " " + r->body).c_str() : httplib::to_string(r.error()).c_str());
        }
      }
      std::lock_guard lock(mutex);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
    });
  }
  for (auto& t : threads) t.join();
  std::sort(latencies.begin(), latencies.end());
  double p99 = latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100];
  double p50 = latencies.empty() ? 0 : latencies[latencies.size() / 2];
  std::printf("%s %.0f %.0f %.0f %llu\n", kind.c_str(), static_cast<double>(done) / seconds, p50, p99,
              static_cast<unsigned long long>(failed.load()));
  return failed > done / 100 ? 1 : 0;
}

// Microseconds per call, over `n` calls.
template <class Fn>
double PerCall(int n, Fn&& fn) {
  auto start = Clock::now();
  for (int i = 0; i < n; ++i) fn(i);
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / n;
}

int Scale(const std::string& db) {
  auto store = OpenStore(db, 1);
  const int level = 1;
  std::printf("%-10s %12s %12s\n", "players", "submit µs", "query µs");
  std::vector<double> xs, submits, queries;
  std::int64_t have = 0;
  std::uint32_t seed = 1;
  std::uint64_t fresh = 1ull << 50;
  for (std::int64_t players : {1000LL, 10000LL, 100000LL, 1000000LL}) {
    store->Seed(level, players - have, seed++);
    have = players;
    int today = TodayUtc();
    double submit = PerCall(2000, [&](int i) {
      tav::server::Attempt a;
      a.attemptId = "scale-" + std::to_string(i);
      a.level = level;
      a.day = today;
      a.result = 45 + i % 300;
      a.rounds = {a.result, a.result, a.result};
      a.version = "bench";
      store->Submit(InstallDigest(InstallOf(fresh++)), a, today);
    });
    have += 2000;
    volatile std::int64_t sink = 0;
    double query = PerCall(2000, [&](int i) {
      auto bins = store->Board(level, 0);
      int own = BinOf(level, 45 + i % 300);
      std::int64_t slower = 0;
      for (const BinPlayers& b : bins) {
        if (b.bin > own) slower += b.players;
      }
      sink = sink + slower;
    });
    std::printf("%-10lld %12.1f %12.1f\n", static_cast<long long>(players), submit, query);
    xs.push_back(std::log10(static_cast<double>(players)));
    submits.push_back(submit);
    queries.push_back(query);
  }
  // A straight line over log10(players), taken on to 10,000,000.
  auto extend = [&](const std::vector<double>& ys) {
    double n = static_cast<double>(xs.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
      sx += xs[i];
      sy += ys[i];
      sxx += xs[i] * xs[i];
      sxy += xs[i] * ys[i];
    }
    double b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    double a = (sy - b * sx) / n;
    return a + b * 7.0;
  };
  std::printf("%-10s %12.1f %12.1f   (from the curve: a line over log10 of the players)\n", "10000000",
              extend(submits), extend(queries));
  if (RecountDifference(*store) != "") {
    std::printf("counters differ from a recount: %s\n", RecountDifference(*store).c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "bare") return Bare();
    if (mode == "load" && argc == 6)
      return Load(std::atoi(argv[2]), argv[3], std::atof(argv[4]), std::atoi(argv[5]));
    if (mode == "scale" && argc == 3) return Scale(argv[2]);
    if (mode == "recount" && argc == 3) {
      auto store = OpenStore(argv[2], 1);
      std::string difference = RecountDifference(*store);
      std::printf("%zu best results; counters %s\n", store->Bests().size(),
                  difference.empty() ? "equal to a recount from the rows" : ("differ: " + difference).c_str());
      return difference.empty() ? 0 : 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavrindo-server-bench: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: tavrindo-server-bench bare | load PORT bare|query|submit SECONDS CLIENTS | scale DB | recount DB\n");
  return 2;
}
