#pragma once
// What keeps one client from crowding out the rest: token buckets per install id and per client
// address, and a cap on the connections one address holds open. Keys are a keyed hash whose salt
// changes every UTC day and lives only in memory, so no address is stored anywhere, not even in
// the server's memory past the day.

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tav::server {

// The part of an address that names one client: the whole IPv4 address, the /64 of an IPv6 one
// (one household or phone gets a whole /64), an IPv4-mapped IPv6 address as IPv4. nullopt for
// text that is no address.
std::optional<std::string> ClientPrefix(std::string_view address);

// The client of a request: the connection's peer, or, when the peer is the configured reverse
// proxy, the address the proxy appended last to X-Forwarded-For.
std::string ClientAddress(const std::string& peer, const std::string& forwardedFor, const std::string& trustedProxy);

struct BucketRule {
  double burst;      // tokens a full bucket holds
  double perSecond;  // tokens that come back every second
};

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RateLimiter(BucketRule rule);
  // Takes a token from the bucket of `key`; false when it is empty (the client is to wait).
  bool Take(std::string_view key, Clock::time_point now = Clock::now());
  // A new day: a new salt, and every bucket forgotten.
  void NewSalt();
  std::size_t Buckets();

 private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  std::uint64_t KeyOf(std::string_view key) const;
  BucketRule rule_;
  std::mutex mutex_;
  std::array<unsigned char, 32> salt_{};
  std::unordered_map<std::uint64_t, Bucket> buckets_;
};

// Connections held open per client address.
class ConnectionCap {
 public:
  explicit ConnectionCap(int perAddress) : cap_(perAddress) {}
  bool Enter(const std::string& prefix);
  void Leave(const std::string& prefix);

 private:
  int cap_;
  std::mutex mutex_;
  std::unordered_map<std::string, int> open_;
};

}  // namespace tav::server
