#include "game_run.h"

#include <chrono>
#include <iomanip>
#include <sstream>

#include "app/game_app.h"
#include "app/game_session.h"
#include "app/options.h"
#include "engine/headless/headless_platform.h"
#include "engine/script/runner.h"
#include "persistence/save_system.h"

namespace tav::solve {
namespace {

class Frames final : public ScriptHost {
 public:
  Frames(Runtime& rt, ManualClock& clock) : rt_(rt), clock_(clock) {}
  void StepFrame(float dt) override { rt_.Step(dt); }
  ManualClock* manualClock() override { return &clock_; }

 private:
  Runtime& rt_;
  ManualClock& clock_;
};

Options RunOptions(const std::string& dataDir, std::uint64_t seed, const std::string& scene) {
  Options o;
  o.headless = true;
  o.dataDir = dataDir;
  o.seed = seed;
  o.scene = scene;
  return o;
}

UtcTime Now() { return std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()); }

}  // namespace

// Everything one run holds, in the order it is made and the reverse of the order it goes.
struct GameRun::Parts {
  Parts(const std::string& dataDir, std::uint64_t seed, const std::string& scene)
      : options(RunOptions(dataDir, seed, scene)), platform(seed, Now(), Rewind::EachScene) {
    platform.recorder.logSink = [](const std::string&) {};
    std::unique_ptr<OfflineAdSdk> sdk = MakeAdSdk(options, false);
    ads = sdk.get();
    platform.ads = std::move(sdk);
    session = std::make_unique<GameSession>(options, platform.services(), *ads, out, err);
  }
  Options options;
  HeadlessPlatform platform;
  OfflineAdSdk* ads = nullptr;
  std::ostringstream out, err;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<Frames> frames;
  std::unique_ptr<AdSettledHost> host;
  std::unique_ptr<ScriptRunner> runner;
  int line = 0;
};

GameRun::GameRun(const std::string& dataDir, std::uint64_t seed, const std::string& scene) {
  // One process plays many runs, each on records of its own: the record files follow the run
  // to its directory, and the run owns that directory while it plays.
  SaveSystem::ResetForTests(dataDir);
  parts_ = std::make_unique<Parts>(dataDir, seed, scene);
  std::string error;
  // No round log: a solver's runs are looks, and the records are what the scripts check.
  if (!parts_->session->Start(error, false)) throw SolveError("the game did not start: " + error);
  Runtime& rt = parts_->session->rt();
  parts_->frames = std::make_unique<Frames>(rt, parts_->platform.clock);
  parts_->host = std::make_unique<AdSettledHost>(*parts_->frames, *parts_->ads, parts_->session->web());
  // The first scene has started before the first line, as in the game's own headless run.
  parts_->host->StepFrame(0);
  parts_->runner = std::make_unique<ScriptRunner>(rt, *parts_->host, parts_->out, parts_->err);
}

GameRun::~GameRun() {
  parts_.reset();
  SaveSystem::UnconfigureForTests();
}

void GameRun::Play(const Lines& lines) {
  for (const std::string& line : lines) {
    parts_->err.str("");
    if (parts_->runner->RunLine(line, ++parts_->line) != 0)
      throw SolveError("\"" + line + "\" did not play: " + parts_->err.str());
  }
}

Object& GameRun::Find(const std::string& path) {
  std::string error;
  Object* o = FindScriptObject(parts_->session->rt(), path, error);
  if (!o) throw SolveError(error);
  return *o;
}

std::string GameRun::TextOf(const std::string& path) {
  Object& o = Find(path);
  if (!o.text) throw SolveError("\"" + path + "\" has no text");
  return o.text->text;
}

Color GameRun::ColorOf(const std::string& path) {
  Object& o = Find(path);
  if (o.image) return o.image->color;
  if (o.text) return o.text->color;
  throw SolveError("\"" + path + "\" has no colour");
}

Picture GameRun::PictureOf(const std::string& path) {
  Object& o = Find(path);
  if (!o.image) throw SolveError("\"" + path + "\" has no picture");
  return o.image->picture;
}

std::string Num(float f) {
  std::ostringstream s;
  s << std::setprecision(6) << (f > -5e-7f && f < 5e-7f ? 0.0f : f);
  return s.str();
}

}  // namespace tav::solve
