#include "server/guard.h"

#include <arpa/inet.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstring>
#include <stdexcept>

namespace tav::server {

std::optional<std::string> ClientPrefix(std::string_view address) {
  std::string text(address);
  if (text.size() > 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return "4:" + text;
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return std::nullopt;
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    char buf[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &v6.s6_addr[12], buf, sizeof buf);
    return "4:" + std::string(buf);
  }
  std::memset(&v6.s6_addr[8], 0, 8);
  char buf[INET6_ADDRSTRLEN];
  inet_ntop(AF_INET6, &v6, buf, sizeof buf);
  return "6:" + std::string(buf) + "/64";
}

std::string ClientAddress(const std::string& peer, const std::string& forwardedFor, const std::string& trustedProxy) {
  if (trustedProxy.empty() || peer != trustedProxy || forwardedFor.empty()) return peer;
  // The proxy appends the address it saw; whatever the client wrote itself stands before it.
  std::string last = forwardedFor.substr(forwardedFor.rfind(',') == std::string::npos ? 0 : forwardedFor.rfind(',') + 1);
  size_t b = last.find_first_not_of(" \t"), e = last.find_last_not_of(" \t");
  if (b == std::string::npos) return peer;
  last = last.substr(b, e - b + 1);
  return ClientPrefix(last) ? last : peer;
}

RateLimiter::RateLimiter(BucketRule rule) : rule_(rule) { NewSalt(); }

void RateLimiter::NewSalt() {
  std::lock_guard lock(mutex_);
  if (RAND_bytes(salt_.data(), static_cast<int>(salt_.size())) != 1)
    throw std::runtime_error("no random bytes for the rate limiter's salt");
  buckets_.clear();
}

std::uint64_t RateLimiter::KeyOf(std::string_view key) const {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), salt_.data(), static_cast<int>(salt_.size()), reinterpret_cast<const unsigned char*>(key.data()),
       key.size(), md, &len);
  std::uint64_t k = 0;
  std::memcpy(&k, md, sizeof k);
  return k;
}

bool RateLimiter::Take(std::string_view key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  std::uint64_t k = KeyOf(key);
  auto it = buckets_.find(k);
  if (it == buckets_.end()) {
    // Bounded memory: past a million clients in a day, forget the ones whose buckets are full
    // again (they lose nothing by it).
    if (buckets_.size() >= 1000000) {
      for (auto b = buckets_.begin(); b != buckets_.end();) {
        double seconds = std::chrono::duration<double>(now - b->second.at).count();
        b = b->second.tokens + seconds * rule_.perSecond >= rule_.burst ? buckets_.erase(b) : std::next(b);
      }
    }
    it = buckets_.emplace(k, Bucket{rule_.burst, now}).first;
  }
  Bucket& b = it->second;
  double seconds = std::chrono::duration<double>(now - b.at).count();
  if (seconds > 0) {
    b.tokens = std::min(rule_.burst, b.tokens + seconds * rule_.perSecond);
    b.at = now;
  }
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

std::size_t RateLimiter::Buckets() {
  std::lock_guard lock(mutex_);
  return buckets_.size();
}

bool ConnectionCap::Enter(const std::string& prefix) {
  std::lock_guard lock(mutex_);
  int& n = open_[prefix];
  if (n >= cap_) {
    if (n == 0) open_.erase(prefix);
    return false;
  }
  ++n;
  return true;
}

void ConnectionCap::Leave(const std::string& prefix) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(prefix);
  if (it != open_.end() && --it->second <= 0) open_.erase(it);
}

}  // namespace tav::server
