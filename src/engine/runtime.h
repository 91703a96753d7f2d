#pragma once
// The frame. One Runtime per game: it owns the active scene, the input state, the routines and
// the queue of work handed in from other threads, and knows the services. Components reach all
// of it through `rt()`; a header that only declares a component includes engine/component.h, one
// that only builds into a scene engine/scene.h.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/services.h"

namespace tav {

// Where a frame really lies in time, from a back-end that knows it (a window): seconds on its
// monotonic clock, the one its input's moments use. Headless and scripted frames have none: their
// input arrives at a frame boundary and their pictures take no time to show.
struct FrameMoments {
  double spanBegin = 0;  // the previous frame's step: this frame's elapsed seconds run from here
  double shown = 0;      // when the previous frame's picture had been handed to the display
};

class Runtime {
 public:
  using Builder = std::function<void(Scene&)>;
  // How long keys wait after a dialog shows, in seconds.
  static constexpr float kKeyHoldAfterDialog = 0.25f;
  // How long a dialog's controls take no press after it shows, in seconds. A quick double tap's
  // second tap comes up to a third of a second after the first (phones count taps 0.3 s apart as
  // a double tap), and a player tapping in a burst needs a visual reaction (a quarter second) and
  // a moment more to stop; half a second covers both and is still shorter than reading the result
  // before choosing Retry or Next. A level's own tap targets never wait.
  static constexpr float kPressHoldAfterDialog = 0.5f;
  // A real frame longer than this is a stall (the system or the game stood still); a round that
  // spans one is marked interrupted.
  static constexpr float kStallSeconds = 0.1f;

  explicit Runtime(Services services);
  ~Runtime();

  Services& services() { return services_; }
  Input& input() { return input_; }
  Log& log() { return *services_.log; }

  // Scenes in build order; a name in the build list without a builder is not built yet.
  void SetBuildList(std::vector<std::string> names);
  const std::vector<std::string>& buildList() const { return buildList_; }
  void RegisterScene(const std::string& sceneName, Builder builder);
  bool IsBuilt(std::string_view sceneName) const;
  // Takes effect between frames. An unknown or unbuilt scene opens nothing and writes one log line.
  void LoadScene(std::string_view sceneName);
  void LoadScene(int buildIndex);
  // Builds the pending scene now (used once at start-up, and by the frame step).
  void ApplyPendingLoad();
  // Whether a load waits for the next frame: the scene on screen is ending.
  bool loadPending() const { return hasPending_; }

  Scene* activeScene() { return scene_.get(); }
  std::string activeSceneName() const { return scene_ ? scene_->name() : std::string(); }
  int activeSceneIndex() const { return scene_ ? scene_->buildIndex() : -1; }
  Object* FindObject(std::string_view objName) { return scene_ ? scene_->Find(objName) : nullptr; }
  // Increases with every scene load: work posted for an older scene is dropped.
  std::uint64_t sceneGeneration() const { return sceneGeneration_; }

  // A routine step resumed in the next frame (dropped when the scene changes).
  void NextFrame(std::function<void()> step);
  // Thread-safe: `work` runs on the main thread in a later frame, if the scene is still `generation`.
  void PostToMainThread(std::uint64_t generation, std::function<void()> work);
  // The same for work that outlives scenes (a service's bookkeeping): it runs whichever scene is
  // active then.
  void PostToMainThread(std::function<void()> work);
  static constexpr std::uint64_t kAnyScene = ~std::uint64_t{0};
  bool onMainThread() const;

  // One frame: pending load, new components, presses, frame steps, contacts, routines. A window
  // passes the frame's moments; without them presses count as made at the frame's start.
  void Step(float dt, std::optional<FrameMoments> moments = std::nullopt);
  // The frame being stepped (during a step), or the number stepped so far (between steps).
  std::uint64_t frameCount() const { return frameCount_; }
  // Whether the frame being stepped has real moments (see FrameMoments).
  bool realMoments() const { return moments_.has_value(); }
  // How long after its step the previous frame reached the display, within this frame's
  // elapsed seconds; 0 without moments.
  float shownLag() const;
  // Seconds from the start of this frame's span to the press being handled: at most the frame's
  // elapsed seconds, less than 0 for a press made before the span began that an earlier frame
  // did not get (it came after a stall). In a frame step, the latest input this frame took.
  // 0 without moments, or for input without one.
  float pressSeconds() const;
  // The back-end calls this when it leaves time out of the frames (the window was hidden or
  // minimised); a round that saw it is marked interrupted.
  void NoteTimeLeftOut() { ++timeLeftOut_; }
  // Time left out and stalls so far: a round that saw either one is marked interrupted.
  std::uint64_t interruptionCount() const { return timeLeftOut_ + stalls_; }
  double gameTime() const { return gameTime_; }
  // A component that counts time while the picture may stand still (a wait, a countdown text)
  // asks for a frame within `seconds` of this one; 0 asks for every frame. A back-end that rests
  // while nothing on screen changes wakes by then.
  void NeedFrameWithin(double seconds);
  // After a step: how soon the game needs its next frame without input. None: not before
  // something happens (a press, a resize); 0: at once (a level, a routine, a load, a dialog that
  // has just shown).
  std::optional<double> frameNeededWithin() const;

  // Pointer handling, exposed for the back-ends' hit tests and the runner.
  Object* HitTest(Vec2 canvasPoint);
  // Whether a tap on the control's centre would press it: shown, enabled, topmost there and not
  // on a dialog that has only just shown (PressHeld).
  bool Reaches(const Object& control);
  // The control that Space would press, outlined while the player plays by keys: the level's
  // tap target the arrow keys moved the focus to, if a tap could reach it now. Null after a
  // pointer press (until the next key) or where nothing has the focus.
  Object* keyFocus();
  // The tap targets the focus can stand on now (focusable, and a tap could reach them), in tree
  // order, and the one an arrow key ("Left", "Right", "Up", "Down") moves it to from `from`
  // (null where none lies that way).
  std::vector<Object*> ReachableFocusables();
  Object* FocusNeighbour(const Object& from, std::string_view key);
  // Whether the object lies on a dialog that shows, and showed less than kPressHoldAfterDialog
  // ago (or has shown in this very frame): its controls take no press yet.
  bool PressHeld(const Object& o) const;

 private:
  void DeliverPointer(const PointerEvent& e);
  void DeliverKey(const std::string& key);
  // The arrow keys move the focus among a level's reachable tap targets, Space presses the
  // focused one; false when the key is neither or there is no such target.
  bool FocusKey(const std::string& key);
  // Drops a focus whose target is gone, and gives it to the target nearest where it stood.
  void SettleFocus();
  // What the frame's moments make of a press at `moment`.
  void Pressing(const Moment& moment) { press_ = moment; }
  // Notes the dialogs that have just shown and holds keys back for a moment after each.
  void WatchDialogs();
  Services services_;
  Input input_;
  std::vector<std::string> buildList_;
  std::map<std::string, Builder, std::less<>> builders_;
  std::unique_ptr<Scene> scene_;
  std::string pending_;
  bool hasPending_ = false;
  std::uint64_t sceneGeneration_ = 0;
  std::vector<std::function<void()>> routines_;
  mutable std::mutex postedMutex_;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> posted_;
  std::uint64_t mainThreadId_;
  std::uint64_t frameCount_ = 0;
  std::uint64_t timeLeftOut_ = 0;
  std::uint64_t stalls_ = 0;
  double gameTime_ = 0;
  // The frame being stepped: its elapsed seconds, its moments, and the press being handled.
  float dt_ = 0;
  std::optional<FrameMoments> moments_;
  Moment press_;
  // Pointer state: the control held down, a slider being dragged, a scroll view being dragged.
  Object* captured_ = nullptr;
  Object* dragSlider_ = nullptr;
  Object* dragScroll_ = nullptr;
  Vec2 downPos_;
  Vec2 lastPos_;
  bool dragMoved_ = false;
  // The dialogs shown after the last look, each with the seconds since it showed, and the
  // seconds since one of them showed.
  std::vector<std::pair<const Object*, float>> shownDialogs_;
  float sinceDialog_ = kKeyHoldAfterDialog;
  // The key focus (see keyFocus) and where it last stood on the canvas.
  Object* focus_ = nullptr;
  std::optional<Vec2> focusAt_;
  bool focusHidden_ = false;  // a pointer went down since the last key moved or showed it
  // The soonest frame asked for in the last step (see NeedFrameWithin).
  std::optional<double> neededWithin_;
};

}  // namespace tav
