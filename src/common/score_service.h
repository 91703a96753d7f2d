#pragma once
// Comparing with other players: the game's side of a group's score service. A finished attempt
// (a level's or a daily run) is kept in the round log until the service has acknowledged it, and
// sent through the platform's WebClient; where the attempt stands comes back later, on the main
// thread, and only to the scene that asked. Nothing here ever waits: a service that is down,
// slow, or answers with garbage or an error changes nothing but the line that would have shown
// the standing, and what it did not take goes when it answers again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "persistence/round_log.h"

namespace tav {

struct LevelStanding {
  int players = 0;
  int fasterThan = 0;  // per cent
};
struct DailyStanding {
  int players = 0;
  int rank = 0;  // 1 for the longest run of the day
};
// A level's players by their best result, as the service counts them.
struct PlayersHistogram {
  enum class Outcome { Shown, TooFew, NoAnswer };
  Outcome outcome = Outcome::NoAnswer;
  int players = 0;
  std::int32_t binWidth = 0;       // hundredths per bin
  std::vector<std::int64_t> bins;  // from 0 up, the last one holding everything slower
};
// The service's answer to a level's standing without a result, checked: anything but a shown
// board with a sound histogram is no answer.
PlayersHistogram ReadPlayersHistogram(const WebAnswer& answer);

// The few members of a JSON object that the service's answers carry: whole numbers, true/false
// and arrays of whole numbers (at most 1,000); a nested object's members are named with a dot
// ("histogram.bins"), a few levels deep. Other values are passed over. Nullopt for anything that
// is not such an object, or for a member that is missing or of another kind.
class FlatJson {
 public:
  struct Member {
    std::string name;
    std::optional<std::int64_t> number;
    std::optional<bool> flag;
    std::optional<std::vector<std::int64_t>> numbers;
  };
  static std::optional<FlatJson> Parse(std::string_view text);
  std::optional<std::int64_t> Int(std::string_view name) const;
  std::optional<bool> Bool(std::string_view name) const;
  std::optional<std::vector<std::int64_t>> Ints(std::string_view name) const;

 private:
  std::vector<Member> members_;
};

class ScoreService {
 public:
  struct Options {
    // The daily test's course comes from a generator of its own while comparing: seeded by the
    // UTC day, or by --seed when one is given (so tests repeat).
    std::optional<std::uint64_t> fixedSeed;
    std::string host;  // the service's host, for the settings card's sentence
  };
  ScoreService(Runtime& rt, WebClient& web, Options options);
  ~ScoreService();
  ScoreService(const ScoreService&) = delete;
  ScoreService& operator=(const ScoreService&) = delete;

  // The service of the running game; none when no service is configured.
  static ScoreService* Active();
  static void SetActive(ScoreService* service);

  // The player has turned comparing on (settings page); off by default.
  static bool Comparing();
  // An accessibility assist that changes what a level shows is on (the colour assist): the
  // service keeps no boards for such rounds, so a level's attempt is then not sent at all (a
  // daily run has no assist and is sent).
  static bool Assisted();
  const std::string& host() const { return options_.host; }

  // A finished attempt of a level (its average and its rounds) or a daily run (whole seconds),
  // played at `when`. Kept and sent while comparing; `standing` hears where it stands once the
  // service has taken it, if the scene that asked is still on screen.
  void SubmitLevel(int levelId, std::int32_t average, const std::vector<std::int32_t>& rounds, UtcTime when,
                   std::function<void(const LevelStanding&)> standing);
  void SubmitDaily(std::int32_t seconds, UtcTime when, std::function<void(const DailyStanding&)> standing);
  // While comparing: how the level's players stand, for the statistics page. `done` hears it
  // (or that the service showed nothing or did not answer) in the scene that asked. Nothing is
  // asked when comparing is off.
  void AskLevelPlayers(int levelId, std::function<void(const PlayersHistogram&)> done);
  // Sends what waits (oldest first), unless it is on its way already.
  void SendWaiting();
  // Asks the service to delete every attempt of `installId`; `done` hears whether it did (in
  // the scene that asked).
  void DeleteEverything(const std::string& installId, std::function<void(bool deleted, int attempts)> done);
  // A new install id: what waited to be sent under the old one is dropped.
  std::string NewInstallId();

  // The seed of the daily test's course on `day` (days since 1970, UTC).
  std::uint32_t CourseSeed(std::int64_t day) const;

  // For the tests: attempts waiting, and those on their way.
  std::size_t waiting() const;
  std::size_t inFlight() const { return inFlight_.size(); }

 private:
  void Queue(UnsentScore score, std::function<void()> afterAcknowledged);
  void Send(const UnsentScore& score);
  std::vector<UnsentScore> Waiting() const;
  void Forget(const std::string& attempt);
  // Runs `work` on an answer only while the scene that asked is still on screen.
  std::function<void(const WebAnswer&)> ForThisScene(std::function<void(const WebAnswer&)> work);
  void Note(const std::string& line);

  Runtime& rt_;
  WebClient& web_;
  Options options_;
  std::vector<UnsentScore> memory_;  // where the round log cannot keep them
  std::vector<std::string> inFlight_;
  std::vector<std::pair<std::string, std::function<void()>>> afterAck_;
  bool lastFailed_ = false;
};

// "2026-12-25" for a time.
std::string UtcDayText(UtcTime when);

}  // namespace tav
