// tavrindo-server: where a group's players see how their results stand among each other's.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <iostream>
#include <string>
#include <thread>

#include "server/service.h"

namespace {

const char kHelp[] = R"(Usage: tavrindo-server [options]

The score service of a Tavrindo group: players send their results and ask where a result
stands (percentile, rank in the daily test, a histogram). Results are self-reported: the
service makes cheating pointless for a group's own comparison, not impossible.

Options:
  --db PATH|URL             where the scores live: an SQLite file (default scores.sqlite) or
                            postgresql://user[:password]@host[:port]/database
  --listen ADDRESS          address to listen on (default 127.0.0.1; put a reverse proxy with
                            TLS in front for anything beyond this machine)
  --port N                  port (default 8480; 0 picks a free one)
  --threads N               worker threads (default 32), and PostgreSQL connections
  --allow-origin ORIGIN     a web page origin that may call the service (CORS), e.g.
                            https://play.example.org; repeat for more; none by default
  --trusted-proxy ADDRESS   the reverse proxy's address: only from it does X-Forwarded-For count
  --connections-per-address N
                            connections one client address may hold open (default 16)
  --request-deadline-ms N   time a client has to send one whole request (default 10000)
  --install-burst N, --install-per-minute N
                            calls per install id: a burst, then a steady rate (default 30, 30)
  --address-burst N, --address-per-minute N
                            requests per client address, IPv6 per /64 (default 600, 1200)
  --help                    this text

On start it prints "listening on http://ADDRESS:PORT". SIGINT or SIGTERM stop it; what it
acknowledged is stored.
)";

bool Number(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno || end == text || *end || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tav::server::Config config;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "tavrindo-server: %s needs a value (see --help)\n", arg.c_str());
      return 2;
    }
    const char* value = argv[++i];
    long n = 0;
    auto number = [&](long min, long max) {
      if (Number(value, min, max, n)) return true;
      std::fprintf(stderr, "tavrindo-server: %s wants a number from %ld to %ld, not \"%s\"\n", arg.c_str(), min, max,
                   value);
      return false;
    };
    if (arg == "--db") {
      config.db = value;
    } else if (arg == "--listen") {
      config.listen = value;
    } else if (arg == "--port") {
      if (!number(0, 65535)) return 2;
      config.port = static_cast<int>(n);
    } else if (arg == "--threads") {
      if (!number(1, 1024)) return 2;
      config.threads = static_cast<int>(n);
    } else if (arg == "--allow-origin") {
      if (std::strcmp(value, "null") == 0 || std::strchr(value, '*')) {
        std::fprintf(stderr, "tavrindo-server: --allow-origin takes one real origin, not \"%s\"\n", value);
        return 2;
      }
      config.origins.emplace_back(value);
    } else if (arg == "--trusted-proxy") {
      config.trustedProxy = value;
    } else if (arg == "--connections-per-address") {
      if (!number(1, 100000)) return 2;
      config.connectionsPerAddress = static_cast<int>(n);
    } else if (arg == "--request-deadline-ms") {
      if (!number(100, 600000)) return 2;
      config.requestDeadline = std::chrono::milliseconds(n);
    } else if (arg == "--install-burst") {
      if (!number(1, 1000000)) return 2;
      config.perInstall.burst = static_cast<double>(n);
    } else if (arg == "--install-per-minute") {
      if (!number(1, 100000000)) return 2;
      config.perInstall.perSecond = static_cast<double>(n) / 60.0;
    } else if (arg == "--address-burst") {
      if (!number(1, 1000000)) return 2;
      config.perAddress.burst = static_cast<double>(n);
    } else if (arg == "--address-per-minute") {
      if (!number(1, 100000000)) return 2;
      config.perAddress.perSecond = static_cast<double>(n) / 60.0;
    } else {
      std::fprintf(stderr, "tavrindo-server: unknown option %s (see --help)\n", arg.c_str());
      return 2;
    }
  }

  // SIGINT and SIGTERM are taken by a thread of their own that stops the server; a closed
  // client connection must not end the process.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<tav::server::ScoreStore> store;
  try {
    store = tav::server::OpenStore(config.db, config.threads);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavrindo-server: %s\n", e.what());
    return 1;
  }
  std::string where = store->Describe();
  tav::server::Service service(config, std::move(store));
  service.DailyChores();
  int port = service.Bind();
  if (port < 0) {
    std::fprintf(stderr, "tavrindo-server: cannot listen on %s port %d (in use, or not an address of this machine)\n",
                 config.listen.c_str(), config.port);
    return 1;
  }
  std::printf("tavrindo-server: scores in %s\n", where.c_str());
  std::printf("tavrindo-server: listening on http://%s:%d\n", config.listen.c_str(), port);
  std::fflush(stdout);

  std::thread stopper([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    service.Stop();
  });
  std::mutex choresMutex;
  std::condition_variable choresWake;
  bool stopping = false;
  std::thread chores([&] {
    // Once a minute: has the UTC day changed? Then a new salt and the retention's pruning.
    std::unique_lock lock(choresMutex);
    while (!choresWake.wait_for(lock, std::chrono::minutes(1), [&] { return stopping; })) service.DailyChores();
  });
  bool ok = service.Run();
  if (!ok) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  {
    std::lock_guard lock(choresMutex);
    stopping = true;
  }
  choresWake.notify_all();
  chores.join();
  std::printf("tavrindo-server: stopped\n");
  return ok ? 0 : 1;
}
