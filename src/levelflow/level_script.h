#pragma once
// The contract of every training level with the level controller, and the one way a level is
// built on it.

#include <optional>
#include <string>

#include "engine/runtime.h"
#include "i18n/language.h"
#include "levelflow/catalogue.h"

namespace tav {

class GameUI;

class LevelScript : public Component {
 public:
  GameUI* gameUI = nullptr;      // set in the scene; GameUI also writes it at scene start
  std::string levelDescription;  // the instruction on the start panel, written by CheckLanguage
  bool breakPossible = false;    // whether the pause dialog offers to continue

  virtual void Pause() = 0;
  virtual void PauseEnd() = 0;
  virtual void StartNewLevel() = 0;
  virtual void CheckLanguage() = 0;

  // The catalogue row this level plays (its id, target, break rule and fail penalty).
  virtual const LevelInfo& info() const = 0;
  // The round's clock in seconds as it stood when the round was reported, and whether time was
  // left out of it (for the round lines of --report-rounds).
  virtual double roundSeconds() const { return 0; }
  virtual bool roundInterrupted() const { return false; }
};

// What every level keeps: a round in progress, a paused attempt, and a clock in seconds that
// grows by the frame's elapsed time only while a round runs and the attempt is not paused. Input
// counts only then too.
//
// A level is built on it like this: it passes its catalogue id and its description to the
// constructor; the scene start writes the level's target and break rule from the catalogue (a
// level that prepares its content at that moment does so in OnStart); StartNewLevel calls
// BeginRound and prepares the round; an input handler returns unless Accepting(), and ends the
// round with Answer(right), or with EndRoundWith(result) where the level computes a result of
// its own. The default CheckLanguage sets the description for the stored language.
class TimedLevel : public LevelScript {
 public:
  bool running = false;
  bool pause = false;
  float time = 0;

  const LevelInfo& info() const override { return Level(levelId_); }
  int levelId() const { return levelId_; }

  // Writes the target into the controller and the break rule, then OnStart.
  void Start() final;
  void Pause() override { pause = true; }
  void PauseEnd() override { pause = false; }
  // A level whose round needs nothing each frame but its clock keeps this one.
  void Update(float dt) override { Tick(dt); }
  void CheckLanguage() override { ApplyDescription(); }
  void ListBindings(Bindings& b) const override;
  double roundSeconds() const override { return time; }
  bool roundInterrupted() const override;

 protected:
  // The description's English text is also the scene's own, kept when the stored language is
  // none of the ten.
  TimedLevel(int levelId, const Localized& description);

  virtual void OnStart() {}
  bool Accepting() const { return running && !pause; }
  // Adds the frame's time to the clock; false (and nothing added) while the clock stands.
  bool Tick(float dt) {
    if (!Accepting()) return false;
    time += dt;
    return true;
  }
  // A round begins: the clock from zero, input counts.
  void BeginRound();
  // The player's answer ends the round: the clock stops, then a right one reports the time, a
  // wrong one the level's fail penalty.
  void Answer(bool right);
  // Ends the round with a result the level computed itself, in hundredths.
  void EndRoundWith(int result);
  // Loads the settings record; for one of the ten languages sets the description and returns
  // the language's index.
  std::optional<int> ApplyDescription();

 private:
  int levelId_;
  const Localized* description_;
  std::uint64_t leftOutAtStart_ = 0;
};

}  // namespace tav
