#pragma once
// The score service over HTTP: the /v1/ calls, and a server that reads each request within a
// deadline and a size limit of its own, so a slow or hostile client holds a worker for seconds
// at most and never fills its memory.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "server/guard.h"
#include "server/store.h"

namespace tav::server {

struct Config {
  std::string db = "scores.sqlite";
  std::string listen = "127.0.0.1";
  int port = 8480;  // 0: any free port
  int threads = 32;
  std::vector<std::string> origins;  // CORS: exactly these origins
  std::string trustedProxy;          // the reverse proxy whose X-Forwarded-For counts
  int connectionsPerAddress = 16;
  std::chrono::milliseconds requestDeadline{10000};
  std::chrono::milliseconds idleTimeout{5000};
  BucketRule perInstall{30, 0.5};     // a burst of 30 calls, then one every two seconds
  BucketRule perAddress{600, 20};     // room for a class behind one address
  int maxHeaders = 40;
};

class Service {
 public:
  Service(Config config, std::unique_ptr<ScoreStore> store);
  ~Service();
  // Binds the port (0: a free one); returns the port, or -1.
  int Bind();
  // Serves until Stop(); false when it could not.
  bool Run();
  void Stop();
  // Retention and the rate limiters' salt: call once at start and then whenever the UTC day may
  // have changed.
  void DailyChores();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tav::server
