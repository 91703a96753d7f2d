#include "server_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pqxx/pqxx>
#include <random>
#include <stdexcept>

#include "server/rules.h"

namespace tav::server::test {

namespace {

std::string PostgresUrl() {
  const char* file = std::getenv("TAVRINDO_TEST_PG");
  if (!file) throw std::runtime_error("TAVRINDO_TEST_PG is not set: run the server tests through ctest");
  std::ifstream in(file);
  std::string url;
  in >> url;
  if (url.empty()) throw std::runtime_error(std::string("no PostgreSQL URL in ") + file);
  return url;
}

std::string RandomName() {
  std::random_device rd;
  char buf[32];
  std::snprintf(buf, sizeof buf, "t%08x%08x", rd(), rd());
  return buf;
}

}  // namespace

std::vector<std::string> Backends() { return {"sqlite", "postgresql"}; }

Scratch::Scratch(const std::string& backend) : backend_(backend) {
  if (backend == "sqlite") {
    char tmpl[] = "/tmp/tavrindo-server-test.XXXXXX";
    folder_ = mkdtemp(tmpl);
    db_ = folder_ + "/scores.sqlite";
  } else {
    std::string admin = PostgresUrl();
    database_ = RandomName();
    pqxx::connection c(admin);
    pqxx::nontransaction(c).exec("CREATE DATABASE " + database_);
    db_ = admin.substr(0, admin.rfind('/') + 1) + database_;
  }
}

Scratch::~Scratch() {
  try {
    if (!folder_.empty()) {
      std::system(("rm -rf '" + folder_ + "'").c_str());
    } else {
      pqxx::connection c(PostgresUrl());
      pqxx::nontransaction(c).exec("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
    }
  } catch (...) {
  }
}

ServerProcess::ServerProcess(const std::string& db, const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    std::vector<std::string> all = {TAVRINDO_SERVER_EXE, "--db", db, "--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char c;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    if (read(out[0], &c, 1) != 1) break;
    text += c;
    auto at = text.find("listening on http://");
    if (c == '\n' && at != std::string::npos) {
      port_ = std::atoi(text.c_str() + text.rfind(':') + 1);
      break;
    }
  }
  close(out[0]);
  if (port_ <= 0) {
    Kill(SIGKILL);
    throw std::runtime_error("tavrindo-server did not start: " + text);
  }
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) Kill(SIGKILL);
}

std::unique_ptr<httplib::Client> ServerProcess::Client() const {
  auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
  c->set_read_timeout(10, 0);
  c->set_connection_timeout(5, 0);
  return c;
}

void ServerProcess::Kill(int signal) {
  if (pid_ <= 0) return;
  ::kill(pid_, signal);
  Wait();
}

int ServerProcess::Wait() {
  int status = 0;
  if (pid_ > 0) waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

std::string InstallId(int n) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%016x%016x", 0xa11ce000u + static_cast<unsigned>(n), static_cast<unsigned>(n) * 7919u);
  return buf;
}

std::string Today() { return DayText(TodayUtc()); }

std::string AttemptJson(const std::string& id, int level, int result, const std::string& day) {
  std::string r = std::to_string(result);
  return R"({"attempt":")" + id + R"(","level":)" + std::to_string(level) + R"(,"day":")" + day + R"(","result":)" +
         r + R"(,"rounds":[)" + r + "," + r + "," + r + "," + r + "," + r + R"(],"version":"0.1.0"})";
}

std::string DailyJson(const std::string& id, int seconds, const std::string& day) {
  return R"({"attempt":")" + id + R"(","level":"daily","day":")" + day + R"(","result":)" + std::to_string(seconds) +
         R"(,"version":"0.1.0"})";
}

int OpenConnection(int port, const std::string& source) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source.c_str(), &from.sin_addr);
  if (bind(s, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
    close(s);
    return -1;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(s);
    return -1;
  }
  return s;
}

std::string RawExchange(int port, const std::string& bytes, int waitMs, const std::string& source) {
  int s = OpenConnection(port, source);
  if (s < 0) return "";
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = send(s, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  std::string got;
  char buf[4096];
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
    if (left <= 0) break;
    pollfd p{s, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) break;
    ssize_t n = recv(s, buf, sizeof buf, 0);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  close(s);
  return got;
}

}  // namespace tav::server::test
