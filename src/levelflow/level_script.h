#pragma once
// The contract of every training level with the level controller, and the one way a level is
// built on it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "i18n/language.h"
#include "levelflow/catalogue.h"

namespace tav {

class GameUI;
class PressSigns;

// The element at `i` of a level's list, or null where there is none.
inline Object* ElementAt(const std::vector<Object*>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}

// A level's fixed set of elements (its fields, boxes, dots), by index, as the scene makes them.
template <std::size_t N>
using Elements = std::array<std::reference_wrapper<Object>, N>;

template <std::size_t N>
Object* ElementAt(const Elements<N>& set, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < N ? &set[static_cast<std::size_t>(i)].get() : nullptr;
}

// The N elements of a set, made in index order by `make(i)`.
template <std::size_t N, class Make>
Elements<N> MakeElements(Make&& make) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return Elements<N>{make(static_cast<int>(I))...};
  }(std::make_index_sequence<N>{});
}

// A press of element i of a set (each a control) calls `press(i)`.
template <std::size_t N, class Press>
void OnPressEach(const Elements<N>& set, Press press) {
  for (std::size_t i = 0; i < N; ++i) set[i].get().control->onPress = [press, i] { press(static_cast<int>(i)); };
}

// What a failed round's feedback marks on the play area for the fail notice: the element the
// player pressed (or the card it lies on), the right answer where the round had one, and whether
// the press came before the stimulus, when there was no right answer yet.
struct FailMark {
  Object* pressed = nullptr;
  Object* right = nullptr;
  bool early = false;
};

class LevelScript : public Component {
 public:
  GameUI* gameUI = nullptr;      // set in the scene; GameUI also writes it at scene start
  PressSigns* pressSigns = nullptr;  // set in the scene: the flash on a press the level ignores
  std::string levelDescription;  // the instruction on the start panel, written by CheckLanguage
  bool breakPossible = false;    // whether the pause dialog offers to continue

  virtual void Pause() = 0;
  virtual void PauseEnd() = 0;
  virtual void StartNewLevel() = 0;
  virtual void CheckLanguage() = 0;

  // The catalogue row this level plays (its id, target, break rule and fail penalty).
  virtual const LevelInfo& info() const = 0;
  // The unrounded seconds behind the round's reported result (a failed round: its clock at the
  // failing press), and whether time was left out of the round or it spanned a stall (for the
  // round lines of --report-rounds).
  virtual double roundSeconds() const { return 0; }
  virtual bool roundInterrupted() const { return false; }
  // A word the round feedback shows beside the last round's result, in the player's language
  // (the stopwatch's early or late); empty for none.
  virtual std::string roundNote() const { return {}; }
  // What the last failed round marks (nothing for a round that was not failed).
  virtual FailMark failMark() const { return {}; }
  // The colour assist changes what this level shows (its signs beside the colours, its shades
  // told apart by lightness): the round log marks the attempt.
  virtual bool colourAssisted() const { return false; }
};

// A round's clock that grows by the frames' elapsed seconds and is read at the moment of a press.
// In a window (frames with real moments) it starts when the frame that restarted it has reached
// the display: that frame's own time is not counted, and of the next one only the part after the
// picture was shown. A press reads the frames' sum up to its frame plus the part of its frame up
// to the press, never the part after it, never less than nothing. Headless and scripted frames
// (no moments) count whole frames as they always have, their input arriving at frame boundaries.
class RoundClock {
 public:
  // The clock starts again from zero in the frame being stepped.
  void Restart(const Runtime& rt, float& clock);
  // What the frame being stepped adds to the clock.
  float Advance(const Runtime& rt, float dt);
  // The clock at the moment of the press being handled.
  float AtPress(const Runtime& rt, float clock) const;

 private:
  std::uint64_t zeroFrame_ = 0;
  std::uint64_t tickFrame_ = ~std::uint64_t{0};
  float tickAdded_ = 0;
};

// What every level keeps: a round in progress, a paused attempt, and a clock in seconds that
// grows by the frame's elapsed time only while a round runs and the attempt is not paused. Input
// counts only then too.
//
// A level is built on it like this: it passes its catalogue id and its description to the
// constructor; the scene start writes the level's target and break rule from the catalogue (a
// level that prepares its content at that moment does so in OnStart); StartNewLevel calls
// BeginRound and prepares the round; an input handler returns unless Accepting(), and ends the
// round with Answer(right), or with EndRoundAfter(seconds) where the level works out a time of
// its own; a stimulus that starts the reaction time restarts the clock (RestartClock). The
// default CheckLanguage sets the description for the stored language.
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
  double roundSeconds() const override { return resultSeconds_; }
  bool roundInterrupted() const override;
  FailMark failMark() const override { return failMark_; }

 protected:
  // The description's English text is also the scene's own, kept when the stored language is
  // none of the ten.
  TimedLevel(int levelId, const Localized& description);

  virtual void OnStart() {}
  bool Accepting() const { return running && !pause; }
  // Adds the frame's time to the clock; false (and nothing added) while the clock stands.
  bool Tick(float dt) {
    if (!Accepting()) return false;
    time += framesOnly_ ? dt : clock_.Advance(rt(), dt);
    return true;
  }
  // A round begins: the clock from zero, input counts.
  void BeginRound();
  // The clock starts again from zero in this frame: the stimulus shows in it.
  void RestartClock();
  // The clock at the moment of the press being handled (see RoundClock).
  float PressTime() const { return framesOnly_ ? time : clock_.AtPress(rt(), time); }
  // The player's answer ends the round: the clock stops at the press, then a right one reports
  // the time, a wrong one the level's fail penalty. `mark` says what the fail notice marks.
  void Answer(bool right, FailMark mark = {});
  // A press the rules pass over (a wrong digit that only costs time): a short flash on what was
  // pressed, so the player sees it was taken. Rules and clock stay as they are.
  void SignIgnored(Object* pressed);
  // Ends the round with a time the level worked out itself (a mean, a distance from a goal).
  void EndRoundAfter(float seconds);
  // A level whose clock is the game itself (the stopwatch) keeps whole frames everywhere and
  // takes no press at its own moment.
  bool framesOnly_ = false;
  // Loads the settings record; for one of the ten languages sets the description and returns
  // the language's index.
  std::optional<int> ApplyDescription();

 private:
  int levelId_;
  const Localized* description_;
  std::uint64_t leftOutAtStart_ = 0;
  RoundClock clock_;
  double resultSeconds_ = 0;
  FailMark failMark_;
};

}  // namespace tav
