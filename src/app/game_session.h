#pragma once
// The start of a game, the same in the window, without one and in the page: the Runtime over the
// back-end's services, the script opened, the data directory claimed, --lang stored, the round
// log opened, the scenes registered and the first scene loaded.

#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

#include "ads/offline_ad_sdk.h"
#include "app/game_app.h"
#include "app/options.h"
#include "common/score_service.h"
#include "engine/runtime.h"
#include "persistence/round_log.h"

namespace tav {

class GameSession {
 public:
  // What the back-end gives: its services (the session adds --tz's time zone and, with
  // --report-rounds, the round report on `out`) and its advert SDK, which reports to the Runtime
  // until the session ends. `err` takes the claim's and the report's messages.
  GameSession(const Options& options, Services services, OfflineAdSdk& ads, std::ostream& out, std::ostream& err);
  // The advert loaders stop before the Runtime they report to goes; the Runtime goes before the
  // round log, so that an attempt the closing game leaves is written.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The start-up, in its order: --script opened before anything is written (a missing one changes
  // no record), the data directory made, claimed and --lang stored, the round log of the game that
  // owns the directory opened (unless `roundLog` is false), the scenes registered and the first
  // one (--scene, or the menu) loaded; its first frame is the back-end's. False with one line for
  // the player in `error` (exit status 2).
  bool Start(std::string& error, bool roundLog = true);

  // Opens the round log after all, in a page's tab that has taken the records over from the tab
  // that stored them (Start was told to leave it closed); nothing when it is open.
  void TakeOverRoundLog();

  Runtime& rt() { return *rt_; }
  // The score service's client, when one is configured (--scores-url or the build's default).
  WebClient* web() { return web_.get(); }
  // --script's lines: standard input for "-", or the file Start opened.
  std::istream& script();

 private:
  Options options_;
  OfflineAdSdk& ads_;
  std::ostream& err_;
  std::unique_ptr<TimeZone> zone_;
  StreamRoundReport rounds_;
  std::ifstream script_;
  std::unique_ptr<RoundLog> roundLog_;  // before the Runtime, which writes to it as it closes
  std::unique_ptr<Runtime> rt_;
  // After the Runtime it hands answers to, and gone before it (its worker is stopped first).
  std::unique_ptr<WebClient> web_;
  std::unique_ptr<ScoreService> scores_;
};

}  // namespace tav
