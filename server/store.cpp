/*
 * Picks the back-end from the form of the database string, and holds the helpers that do not
 * depend on it: the install digest, the text form of the rounds and the recount check. The check
 * reads through the ScoreStore interface, so it works on either back-end.
 */
#include "server/store.h"

#include <openssl/evp.h>

#include <map>
#include <tuple>

namespace tav::server {

std::unique_ptr<ScoreStore> OpenStore(const std::string& db, int connections) {
  if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) return OpenPostgresStore(db, connections);
  return OpenSqliteStore(db);
}

std::string InstallDigest(const std::string& installId) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(installId.data(), installId.size(), md, &len, EVP_sha256(), nullptr);
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    // High half first, so a byte of 0xAF becomes "af" and the 32 bytes of SHA-256 give 64
    // characters.
    out += kHex[md[i] >> 4];
    out += kHex[md[i] & 15];
  }
  return out;
}

std::string RoundsText(const std::vector<std::int32_t>& rounds) {
  std::string s;
  for (std::int32_t r : rounds) {
    if (!s.empty()) s += ',';
    s += std::to_string(r);
  }
  return s;
}

std::string RecountDifference(ScoreStore& store) {
  using Key = std::tuple<int, int, int>;
  std::map<Key, std::int64_t> recount, counters;
  for (const BestRow& r : store.Bests()) ++recount[{r.level, r.day, BinOf(r.level, r.result)}];
  for (const CounterRow& c : store.Counters()) counters[{c.level, c.day, c.bin}] = c.players;
  for (const auto& [key, n] : recount) {
    auto it = counters.find(key);
    // A missing counter counts as 0, so three best rows without one report "counter 0, rows 3".
    std::int64_t have = it == counters.end() ? 0 : it->second;
    if (have != n)
      return "level " + std::to_string(std::get<0>(key)) + " day " + std::to_string(std::get<1>(key)) + " bin " +
             std::to_string(std::get<2>(key)) + ": counter " + std::to_string(have) + ", rows " + std::to_string(n);
  }
  for (const auto& [key, n] : counters) {
    // Keys on both sides were compared above; only counters with no best row are left to find.
    if (!recount.count(key))
      return "level " + std::to_string(std::get<0>(key)) + " day " + std::to_string(std::get<1>(key)) + " bin " +
             std::to_string(std::get<2>(key)) + ": counter " + std::to_string(n) + " without rows";
  }
  return "";
}

}  // namespace tav::server
