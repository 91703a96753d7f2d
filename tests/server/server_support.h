#pragma once
// The score server's tests run against real parts: an SQLite file in a temporary folder, a
// database of its own in the PostgreSQL that the test run started (scripts/test-postgres.sh),
// and the real tavrindo-server on a free loopback port.

#include <httplib.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "server/store.h"

namespace tav::server::test {

// A fresh place for scores: "sqlite" or "postgresql". The SQLite file or the PostgreSQL
// database goes when it does.
class Scratch {
 public:
  explicit Scratch(const std::string& backend);
  ~Scratch();
  const std::string& db() const { return db_; }
  std::unique_ptr<ScoreStore> Open(int connections = 4) const { return OpenStore(db_, connections); }

 private:
  std::string backend_, folder_, db_, database_;
};

// The real server, started with `--db` and `--port 0` and the extra arguments.
class ServerProcess {
 public:
  ServerProcess(const std::string& db, const std::vector<std::string>& args = {});
  ~ServerProcess();
  int port() const { return port_; }
  std::unique_ptr<httplib::Client> Client() const;
  void Kill(int signal);  // and waits for it
  int Wait();             // its exit status

 private:
  pid_t pid_ = -1;
  int port_ = -1;
};

// 32 hexadecimal digits, different for each n.
std::string InstallId(int n);
std::string Today();
// An attempt's JSON with its rounds all equal to `result` (five rounds).
std::string AttemptJson(const std::string& id, int level, int result, const std::string& day = Today());
std::string DailyJson(const std::string& id, int seconds, const std::string& day = Today());
// Sends raw bytes on a new loopback connection (from `source`, e.g. 127.0.0.2) and returns what
// came back before the server closed it (or `waitMs` passed).
std::string RawExchange(int port, const std::string& bytes, int waitMs = 3000, const std::string& source = "127.0.0.1");
// A connection from `source` that stays open; -1 when refused.
int OpenConnection(int port, const std::string& source);

std::vector<std::string> Backends();

}  // namespace tav::server::test
