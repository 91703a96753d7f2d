#pragma once
// One headless game for the scene tests: a fresh data directory, the game's scenes registered,
// and the few things a test does with a scene: open it, find an object, tap, press keys, step
// frames, read a text.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "levelflow/game_ui.h"
#include "persistence/save_system.h"
#include "scenes/registry.h"
#include "support/test_support.h"
#include "persistence/setting_data.h"
#include "engine/runtime.h"

namespace tav::testing {

// The --report-rounds lines a scene gave, kept in order for a test to read.
class KeptRoundLines final : public RoundReport {
 public:
  std::vector<RoundLine> lines;
  void Round(const RoundLine& line) override { lines.push_back(line); }
};

class SceneWorld {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  // `adjust` may replace services (a scripted random source, an advert double) before the game
  // sees them; `leaveOut` names a scene to leave unbuilt.
  explicit SceneWorld(std::uint64_t seed = 1, const std::function<void(Services&)>& adjust = {},
                      std::string_view leaveOut = {})
      : platform(seed), rt(MakeServices(adjust)) {
    SaveSystem::ResetForTests(dir.str());
    RegisterScenes(rt, leaveOut);
  }
  virtual ~SceneWorld() = default;
  SceneWorld(const SceneWorld&) = delete;
  SceneWorld& operator=(const SceneWorld&) = delete;

  // Loads the scene and builds it (its components start with the next frame step).
  void Open(const std::string& scene) {
    rt.LoadScene(scene);
    rt.Step(0);
    EXPECT_EQ(rt.activeSceneName(), scene);
  }

  // A name anywhere in the scene ("StartButton"), or a name followed by a path below it
  // ("StartPanel/Card/StartButton"); null when there is none.
  Object* FindOrNull(const std::string& path) {
    if (!rt.activeScene()) return nullptr;
    size_t slash = path.find('/');
    Object* o = rt.FindObject(path.substr(0, slash));
    if (o && slash != std::string::npos) o = o->FindPath(path.substr(slash + 1));
    return o;
  }
  Object& Find(const std::string& path) {
    Object* o = FindOrNull(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) throw std::runtime_error("no object " + path + " in " + rt.activeSceneName());
    return *o;
  }
  std::string TextOf(const std::string& path) {
    Object& o = Find(path);
    return o.text ? o.text->text : std::string("<no text>");
  }
  bool Shown(const std::string& path) { return Find(path).ShownInHierarchy(); }

  // The first component of that type in the active scene.
  template <class T>
  T& Get() {
    T* c = rt.activeScene() ? rt.activeScene()->FindComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr);
    if (!c) throw std::runtime_error("no such component in " + rt.activeSceneName());
    return *c;
  }

  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) rt.Step(dt);
  }
  // A player waits for a dialog that has just shown before pressing its controls: frames of
  // kDt until the object takes presses (at once for anything not on such a dialog).
  void WaitUntilPressable(const Object& o) {
    for (int i = 0; i < 600 && rt.PressHeld(o); ++i) rt.Step(kDt);
  }
  // A finger down and up on the object's centre, delivered in one frame of `dt`, once it takes
  // presses.
  void Tap(const Object& o, float dt = kDt) {
    WaitUntilPressable(o);
    TapAtOnce(o, dt);
  }
  // The same without waiting: a tap on a dialog that has just shown.
  void TapAtOnce(const Object& o, float dt = kDt) {
    Vec2 at = CanvasCentre(o);
    rt.input().QueuePointer({PointerEvent::Type::Down, at, 0});
    rt.input().QueuePointer({PointerEvent::Type::Up, at, 0});
    rt.Step(dt);
  }
  // A press and a release on the object's centre, each in a frame of its own.
  void PressAndRelease(const Object& o) {
    WaitUntilPressable(o);
    Vec2 at = CanvasCentre(o);
    rt.input().QueuePointer({PointerEvent::Type::Down, at, 0});
    rt.Step(kDt);
    rt.input().QueuePointer({PointerEvent::Type::Up, at, 0});
    rt.Step(kDt);
  }
  void PressAndRelease(const std::string& path) { PressAndRelease(Find(path)); }
  // A quick tap, but only if nothing lies on top of the object; false (and nothing tapped) if
  // something does.
  bool TapIfOnTop(const Object& o, float dt = kDt) {
    Object* hit = rt.HitTest(CanvasCentre(o));
    bool under = false;
    for (Object* x = hit; x; x = x->parent()) under = under || x == &o;
    if (!under) return false;
    WaitUntilPressable(o);
    TapAtOnce(o, dt);
    return true;
  }
  // Frames until keys reach a dialog that has just shown.
  void AfterDialog() { Frames(static_cast<int>(Runtime::kKeyHoldAfterDialog / kDt) + 1); }
  void Key(const std::string& name) {
    rt.input().QueueKey(name);
    rt.Step(kDt);
  }
  int LogCount(const std::string& line) const {
    return static_cast<int>(std::count(platform.recorder.logLines.begin(), platform.recorder.logLines.end(), line));
  }

  // A level scene: opens it, keeps its controller in `ui` and returns its level.
  template <class L>
  L& Load(const std::string& scene) {
    Open(scene);
    ui = &Get<GameUI>();
    return Get<L>();
  }
  // From the start panel or between rounds: through the countdown until the level runs. On
  // return the level's clock stands at 0.
  template <class L>
  void StartRound(L& level) {
    if (ui->startPanel->shownSelf()) Tap(Find("StartButton"));
    for (int i = 0; i < 400 && !level.running; ++i) rt.Step(0.05f);
    ASSERT_TRUE(level.running);
    ASSERT_EQ(level.time, 0.0f);
  }
  // Changes the stored settings record and saves it, as the settings page would.
  template <class Change>
  static void ChangeSettings(Change change) {
    SettingData s = SaveSystem::LoadSettingData();
    change(s);
    SaveSystem::SaveSettingData(s);
  }

  TempDir dir;
  HeadlessPlatform platform;
  Runtime rt;
  GameUI* ui = nullptr;  // the level controller of the scene Load opened

 private:
  Services MakeServices(const std::function<void(Services&)>& adjust) {
    Services s = platform.services();
    if (adjust) adjust(s);
    return s;
  }
};

}  // namespace tav::testing
