// The engine layer: frame order, presses, scene loads, routines and the main-thread queue.
#include <gtest/gtest.h>

#include <thread>

#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "engine/random.h"
#include "engine/runtime.h"

namespace tav {
namespace {

// Writes what happens to it into a shared journal.
class Probe : public Component {
 public:
  Probe(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Start() override { journal_.push_back(name_ + ".start"); }
  void Update(float) override { journal_.push_back(name_ + ".update"); }

 private:
  std::vector<std::string>& journal_;
  std::string name_;
};

class EngineTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  Runtime rt{platform.services()};
  std::vector<std::string> journal;

  // Registers "A" and "B" with the given builder and loads "A".
  void Open(const Runtime::Builder& a, const Runtime::Builder& b = [](Scene&) {}) {
    rt.SetBuildList({"A", "B", "C"});
    rt.RegisterScene("A", a);
    rt.RegisterScene("B", b);
    rt.LoadScene("A");
    rt.ApplyPendingLoad();
  }
  void Press(Object& o) {
    rt.input().QueuePointer({PointerEvent::Type::Down, CanvasCentre(o), 0});
    rt.Step(0.01f);
  }
  void Release(Vec2 at) {
    rt.input().QueuePointer({PointerEvent::Type::Up, at, 0});
    rt.Step(0.01f);
  }
};

TEST_F(EngineTest, ComponentsStartInCreationOrderAndHiddenOnesWaitUntilShown) {
  Object* hidden = nullptr;
  Open([&](Scene& s) {
    Object& a = s.root().AddChild("a");
    Object& h = s.root().AddChild("h");
    h.SetShown(false);
    hidden = &h;
    s.Add<Probe>(a, journal, "first");
    s.Add<Probe>(h, journal, "hidden");
    s.Add<Probe>(a, journal, "second");
  });
  rt.Step(0.01f);
  EXPECT_EQ(journal, (std::vector<std::string>{"first.start", "second.start", "first.update", "second.update"}));
  journal.clear();
  hidden->SetShown(true);
  rt.Step(0.01f);
  EXPECT_EQ(journal, (std::vector<std::string>{"hidden.start", "first.update", "hidden.update", "second.update"}));
}

TEST_F(EngineTest, PressesComeBeforeFrameStepsAndReachTheTopmostControl) {
  Object *under = nullptr, *over = nullptr;
  Open([&](Scene& s) {
    under = &s.root().AddChild("under");
    under->rect.size = {400, 400};
    under->control.emplace();
    under->control->actOnPress = true;
    under->control->onPress = [&] { journal.push_back("under"); };
    over = &s.root().AddChild("over");
    over->rect.size = {200, 200};
    over->control.emplace();
    over->control->actOnPress = true;
    over->control->onPress = [&] { journal.push_back("over"); };
    s.Add<Probe>(s.root(), journal, "probe");
  });
  rt.Step(0.01f);
  journal.clear();
  Press(*over);
  EXPECT_EQ(journal, (std::vector<std::string>{"over", "probe.update"}));
  journal.clear();
  over->SetShown(false);
  Press(*under);
  EXPECT_EQ(journal.front(), "under");
}

TEST_F(EngineTest, OrdinaryButtonsActOnReleaseInsideOnly) {
  Object* button = nullptr;
  int presses = 0;
  Open([&](Scene& s) {
    button = &s.root().AddChild("button");
    button->rect.size = {300, 150};
    button->control.emplace();
    button->control->onPress = [&] { ++presses; };
  });
  Press(*button);
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(button->control->pressed);
  Release(CanvasCentre(*button));
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(button->control->pressed);

  Press(*button);
  Release({10, 10});  // dragged off before letting go
  EXPECT_EQ(presses, 1);

  button->control->enabled = false;
  Press(*button);
  Release(CanvasCentre(*button));
  EXPECT_EQ(presses, 1);
}

TEST_F(EngineTest, ModalPanelsCatchPressesMeantForWhatIsBehindThem) {
  int presses = 0;
  Object* button = nullptr;
  Open([&](Scene& s) {
    button = &s.root().AddChild("button");
    button->control.emplace();
    button->control->actOnPress = true;
    button->control->onPress = [&] { ++presses; };
    Object& modal = s.root().AddChild("modal");
    modal.rect.anchorMin = {0, 0};
    modal.rect.anchorMax = {1, 1};
    modal.rect.size = {0, 0};
    modal.catchesPresses = true;
  });
  Press(*button);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(rt.HitTest(CanvasCentre(*button))->name, "modal");
}

// A key presses the control that names it (or whose label reads it) after the pointer's presses
// and before the frame steps, and only a control that a tap could reach.
TEST_F(EngineTest, KeysPressTheControlsThatNameThemLikeTaps) {
  Object *left = nullptr, *right = nullptr, *label = nullptr, *cover = nullptr;
  Open([&](Scene& s) {
    left = &s.root().AddChild("left");
    left->rect.size = {200, 200};
    left->rect.position = {-300, 0};
    left->control.emplace();
    left->control->keys = {"Left", "<"};
    left->control->onPress = [&] { journal.push_back("left"); };
    right = &s.root().AddChild("right");
    right->rect.size = {200, 200};
    right->rect.position = {300, 0};
    right->control.emplace();  // acts on release for a finger; a key presses it whole
    right->control->onPress = [&] { journal.push_back("right"); };
    label = &right->AddChild("label");
    label->SetText("7");
    right->control->keyLabel = label;
    cover = &s.root().AddChild("cover");
    cover->rect.size = {300, 300};
    cover->rect.position = {300, 0};
    cover->catchesPresses = true;
    cover->SetShown(false);
    s.Add<Probe>(s.root(), journal, "probe");
  });
  rt.Step(0.01f);
  auto keys = [&](std::initializer_list<const char*> names) {
    journal.clear();
    for (const char* k : names) rt.input().QueueKey(k);
    rt.Step(0.01f);
    return journal;
  };
  using J = std::vector<std::string>;
  EXPECT_EQ(keys({"<", "7", "Left"}), (J{"left", "right", "left", "probe.update"}));
  EXPECT_EQ(keys({"Right", "8", "l"}), (J{"probe.update"}));  // names no control; case counts
  label->SetText("8");
  EXPECT_EQ(keys({"7", "8"}), (J{"right", "probe.update"}));

  // Hidden, disabled or covered: the key does nothing, as a tap would.
  left->SetShown(false);
  right->control->enabled = false;
  EXPECT_EQ(keys({"Left", "8"}), (J{"probe.update"}));
  left->SetShown(true);
  right->control->enabled = true;
  cover->SetShown(true);
  EXPECT_EQ(keys({"Left", "8"}), (J{"left", "probe.update"}));
  EXPECT_FALSE(rt.Reaches(*right));
  EXPECT_TRUE(rt.Reaches(*left));
}

TEST_F(EngineTest, RotatedAndScaledObjectsAreHitWhereTheyAreDrawn) {
  Object* bar = nullptr;
  Open([&](Scene& s) {
    bar = &s.root().AddChild("bar");
    bar->rect.size = {400, 40};
    bar->rect.rotation = 90;
    bar->rect.scale = {1.5f, 1};
    bar->control.emplace();
  });
  Vec2 c{kCanvasWidth / 2, kCanvasHeight / 2};
  EXPECT_EQ(rt.HitTest({c.x, c.y + 290}), bar);  // 400 * 1.5 / 2 = 300 up
  EXPECT_EQ(rt.HitTest({c.x + 150, c.y}), nullptr);
}

TEST_F(EngineTest, SceneLoadsTakeEffectBetweenFramesAndEndTheOldScene) {
  Open(
      [&](Scene& s) {
        Object& a = s.root().AddChild("a");
        s.Add<Probe>(a, journal, "a");
        a.control.emplace();
      },
      [&](Scene& s) { s.Add<Probe>(s.root(), journal, "b"); });
  rt.Step(0.01f);
  rt.LoadScene("B");
  EXPECT_EQ(rt.activeSceneName(), "A");  // still this frame's scene
  journal.clear();
  rt.Step(0.01f);
  EXPECT_EQ(rt.activeSceneName(), "B");
  EXPECT_EQ(rt.activeSceneIndex(), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"b.start", "b.update"}));
  EXPECT_EQ(rt.FindObject("a"), nullptr);
}

TEST_F(EngineTest, UnknownOrUnbuiltScenesOpenNothingAndLogOneLine) {
  Open([](Scene&) {});
  for (auto request : {std::string("C"), std::string("Nowhere")}) {
    size_t before = platform.recorder.logLines.size();
    rt.LoadScene(request);
    rt.Step(0.01f);
    EXPECT_EQ(rt.activeSceneName(), "A");
    EXPECT_EQ(platform.recorder.logLines.size(), before + 1) << request;
  }
  rt.LoadScene(7);
  rt.Step(0.01f);
  EXPECT_EQ(rt.activeSceneName(), "A");
}

TEST_F(EngineTest, RoutinesRunInTheNextFrameAndDieWithTheirScene) {
  Open([](Scene&) {});
  int ran = 0;
  rt.NextFrame([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  rt.Step(0.01f);
  EXPECT_EQ(ran, 1);
  rt.Step(0.01f);
  EXPECT_EQ(ran, 1);
  rt.NextFrame([&] { ++ran; });
  rt.LoadScene("B");
  rt.Step(0.01f);
  EXPECT_EQ(ran, 1);
}

TEST_F(EngineTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadWhileItsSceneLives) {
  Open([](Scene&) {});
  bool ranOnMain = false, stale = false;
  std::uint64_t gen = rt.sceneGeneration();
  std::thread([&] { rt.PostToMainThread(gen, [&] { ranOnMain = rt.onMainThread(); }); }).join();
  EXPECT_FALSE(ranOnMain);
  rt.Step(0.01f);
  EXPECT_TRUE(ranOnMain);

  rt.LoadScene("B");
  rt.Step(0.01f);
  std::thread([&] { rt.PostToMainThread(gen, [&] { stale = true; }); }).join();
  rt.Step(0.01f);
  EXPECT_FALSE(stale);
}

TEST_F(EngineTest, DestroyedObjectsLeaveWithTheirComponentsAtTheEndOfTheFrame) {
  Object* doomed = nullptr;
  Open([&](Scene& s) {
    doomed = &s.root().AddChild("doomed");
    doomed->AddChild("child");
    s.Add<Probe>(*doomed, journal, "doomed");
  });
  rt.Step(0.01f);
  doomed->Destroy();
  journal.clear();
  rt.Step(0.01f);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(rt.FindObject("doomed"), nullptr);
  EXPECT_EQ(rt.FindObject("child"), nullptr);
}

TEST_F(EngineTest, SliderFollowsTheFingerInWholeSteps) {
  Object* slider = nullptr;
  std::vector<float> seen;
  Open([&](Scene& s) {
    slider = &s.root().AddChild("slider");
    slider->rect.size = {800, 80};
    slider->slider.emplace();
    slider->slider->minValue = 1;
    slider->slider->maxValue = 9;
    slider->slider->wholeNumbers = true;
    slider->slider->onValueChanged = [&](float v) { seen.push_back(v); };
  });
  Vec2 c = CanvasCentre(*slider);
  rt.input().QueuePointer({PointerEvent::Type::Down, {c.x + 400, c.y}, 0});
  rt.input().QueuePointer({PointerEvent::Type::Move, {c.x - 400, c.y}, 0});
  rt.input().QueuePointer({PointerEvent::Type::Up, {c.x - 400, c.y}, 0});
  rt.Step(0.01f);
  EXPECT_EQ(seen, (std::vector<float>{9, 1}));
}

TEST(Layout, AnchorsStretchAndPositionsCountFromTheAnchorPoint) {
  HeadlessPlatform platform;
  Runtime rt(platform.services());
  rt.SetBuildList({"A"});
  Object* bar = nullptr;
  rt.RegisterScene("A", [&](Scene& s) {
    bar = &s.root().AddChild("bar");
    bar->rect.anchorMin = {0, 1};
    bar->rect.anchorMax = {1, 1};
    bar->rect.pivot = {0.5f, 1};
    bar->rect.size = {-40, 200};
    bar->rect.position = {0, -10};
  });
  rt.LoadScene("A");
  rt.ApplyPendingLoad();
  Placement p = ComputePlacement(*bar);
  EXPECT_FLOAT_EQ(p.size.x, kCanvasWidth - 40);
  EXPECT_FLOAT_EQ(p.size.y, 200);
  Vec2 top = p.toCanvas.Apply({0, 0});
  EXPECT_FLOAT_EQ(top.x, kCanvasWidth / 2);
  EXPECT_FLOAT_EQ(top.y, kCanvasHeight - 10);
}

// A button of the given size at the canvas centre that writes its name into the journal.
Object& JournalButton(Scene& s, std::vector<std::string>& journal, const std::string& name, bool onPress,
                      Vec2 position = {0, 0}) {
  Object& b = s.root().AddChild(name);
  b.rect.size = {300, 150};
  b.rect.position = position;
  b.control.emplace();
  b.control->actOnPress = onPress;
  b.control->onPress = [&journal, name] { journal.push_back(name); };
  return b;
}

// Writes every key it sees into the journal.
class KeyProbe : public Component {
 public:
  explicit KeyProbe(std::vector<std::string>& journal) : journal_(journal) {}
  void Update(float) override {
    for (const auto& k : rt().input().keysPressed()) journal_.push_back("key " + k);
  }

 private:
  std::vector<std::string>& journal_;
};

TEST_F(EngineTest, AClickMadeWhileTheSceneChangesNeverReachesTheNextScene) {
  // "Go" in A and "Ad" in B sit at the same place; a double click on "Go" must not open "Ad".
  Open(
      [&](Scene& s) {
        Object& go = JournalButton(s, journal, "go", false);
        go.control->onPress = [&] {
          journal.push_back("go");
          rt.LoadScene("B");
        };
      },
      [&](Scene& s) {
        JournalButton(s, journal, "ad", false);
        s.Add<KeyProbe>(s.root(), journal);
      });
  Vec2 at{kCanvasWidth / 2, kCanvasHeight / 2};
  auto click = [&] {
    rt.input().QueuePointer({PointerEvent::Type::Down, at, 0});
    rt.input().QueuePointer({PointerEvent::Type::Up, at, 0});
  };
  click();
  rt.Step(0.01f);
  EXPECT_EQ(journal, (std::vector<std::string>{"go"}));
  // The second click of the double click and a key, queued while A was still on screen.
  click();
  rt.input().QueueKey("Return");
  rt.Step(0.01f);
  EXPECT_EQ(rt.activeSceneName(), "B");
  EXPECT_EQ(journal, (std::vector<std::string>{"go"}));
  // A press that began in A and ends in B is no press of B's control either.
  rt.input().QueuePointer({PointerEvent::Type::Down, at, 0});
  rt.LoadScene("A");
  rt.Step(0.01f);
  rt.LoadScene("B");
  rt.Step(0.01f);
  rt.input().QueuePointer({PointerEvent::Type::Up, at, 0});
  rt.Step(0.01f);
  EXPECT_EQ(journal, (std::vector<std::string>{"go"}));
  // A click made on B itself works.
  click();
  rt.Step(0.01f);
  EXPECT_EQ(journal, (std::vector<std::string>{"go", "ad"}));
}

TEST_F(EngineTest, NothingOfAFrameReachesTheOldSceneOnceAPressHasLoadedAnother) {
  struct Case {
    const char* what;
    bool leaveOnPress;  // the leaving control acts on press (a tap target) or on release
  };
  for (Case c : {Case{"on press", true}, Case{"on release", false}}) {
    SCOPED_TRACE(c.what);
    journal.clear();
    Object *leave = nullptr, *other = nullptr;
    Open([&](Scene& s) {
      leave = &JournalButton(s, journal, "leave", c.leaveOnPress, {0, 300});
      leave->control->onPress = [&] {
        journal.push_back("leave");
        rt.LoadScene("B");
      };
      other = &JournalButton(s, journal, "other", false, {0, -300});
      s.Add<KeyProbe>(s.root(), journal);
    });
    rt.Step(0.01f);
    for (Object* o : {leave, other}) {
      rt.input().QueuePointer({PointerEvent::Type::Down, CanvasCentre(*o), 0});
      rt.input().QueuePointer({PointerEvent::Type::Up, CanvasCentre(*o), 0});
    }
    rt.input().QueueKey("Space");
    rt.Step(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"leave"}));
    EXPECT_TRUE(rt.loadPending());
  }
}

// Goes through the frame's keys and leaves the scene on Escape, as a dialog's keys do.
class LeavingKeys : public Component {
 public:
  explicit LeavingKeys(std::vector<std::string>& journal) : journal_(journal) {}
  void Update(float) override {
    for (const std::string& k : rt().input().keysPressed()) {
      // The scene is ending: the rest of its keys are not for it (the list stays safe to read).
      if (rt().loadPending()) break;
      journal_.push_back("key " + k);
      if (k == "Escape") rt().LoadScene("B");
    }
    if (rt().input().KeyPressed("Space")) journal_.push_back("Space seen after leaving");
  }

 private:
  std::vector<std::string>& journal_;
};

TEST_F(EngineTest, AKeyThatLeavesTheSceneHidesTheRestOfTheFramesKeys) {
  Open([&](Scene& s) {
    s.Add<LeavingKeys>(s.root(), journal);
    s.Add<KeyProbe>(s.root(), journal);  // steps after it in the same frame
  });
  rt.Step(0.01f);
  rt.input().QueueKey("Escape");
  rt.input().QueueKey("Space");
  rt.Step(0.01f);
  EXPECT_EQ(journal, (std::vector<std::string>{"key Escape"}));
  EXPECT_EQ(rt.input().touchCount(), 0);
}

TEST_F(EngineTest, AReleaseActsOnlyOnTheControlThePressBeganOn) {
  Object *left = nullptr, *right = nullptr;
  Open([&](Scene& s) {
    left = &JournalButton(s, journal, "left", false, {-300, 0});
    right = &JournalButton(s, journal, "right", false, {300, 0});
  });
  struct Case {
    const char* what;
    Vec2 down, up;
  };
  rt.Step(0.01f);
  Vec2 l = CanvasCentre(*left), r = CanvasCentre(*right), empty{kCanvasWidth / 2, 100};
  for (Case c : {Case{"from one button to the other", l, r}, Case{"from nothing onto a button", empty, r},
                 Case{"from a button onto nothing", l, empty}}) {
    SCOPED_TRACE(c.what);
    rt.input().QueuePointer({PointerEvent::Type::Down, c.down, 0});
    rt.Step(0.01f);
    rt.input().QueuePointer({PointerEvent::Type::Move, c.up, 0});
    rt.input().QueuePointer({PointerEvent::Type::Up, c.up, 0});
    rt.Step(0.01f);
    EXPECT_TRUE(journal.empty());
  }
}

TEST_F(EngineTest, KeysWaitAMomentAfterADialogShows) {
  Object* dialog = nullptr;
  Open([&](Scene& s) {
    dialog = &s.root().AddChild("dialog");
    dialog->dialog = true;
    dialog->SetShown(false);
    s.Add<KeyProbe>(s.root(), journal);
  });
  auto keyAfter = [&](float seconds) {
    journal.clear();
    dialog->SetShown(false);
    rt.Step(0.01f);
    dialog->SetShown(true);
    rt.Step(0.01f);  // the dialog is drawn
    float waited = 0;
    while (waited + 0.01f < seconds - 1e-4f) {
      rt.Step(0.01f);
      waited += 0.01f;
    }
    rt.input().QueueKey("Space");
    rt.Step(0.01f);
    return !journal.empty();
  };
  EXPECT_FALSE(keyAfter(0.01f));
  EXPECT_FALSE(keyAfter(0.2f));
  EXPECT_TRUE(keyAfter(0.3f));
  // A dialog that stays up does not hold keys again.
  journal.clear();
  rt.input().QueueKey("Space");
  rt.Step(0.01f);
  EXPECT_EQ(journal, (std::vector<std::string>{"key Space"}));
}

// A dialog's controls take no press for a moment after it shows (the second tap of a double tap
// meant for the level); a level's tap targets never wait, and a press that began before the dialog
// showed never acts, on the dialog or on what it covers.
TEST_F(EngineTest, ADialogsControlsTakeNoPressForAMomentAfterItShows) {
  Object* dialog = nullptr;
  Object* ok = nullptr;
  Object* target = nullptr;
  Object* under = nullptr;
  Open([&](Scene& s) {
    Object& t = s.root().AddChild("target");
    t.rect.size = {200, 200};
    t.rect.position = {-300, 0};
    t.control.emplace();
    t.control->actOnPress = true;
    t.control->onPress = [&] { journal.push_back("target"); };
    target = &t;
    Object& u = s.root().AddChild("under");
    u.rect.size = {200, 200};
    u.rect.position = {300, 0};
    u.control.emplace();
    u.control->onPress = [&] { journal.push_back("under"); };
    u.control->keys = {"u"};
    under = &u;
    Object& d = s.root().AddChild("dialog");
    d.rect.size = {400, 400};
    d.rect.position = {0, 400};
    d.dialog = true;
    d.catchesPresses = true;
    d.SetShown(false);
    dialog = &d;
    Object& b = d.AddChild("ok");
    b.rect.size = {200, 100};
    b.control.emplace();
    b.control->onPress = [&] { journal.push_back("ok"); };
    b.control->keys = {"Return"};
    ok = &b;
  });
  // The dialog shows in one frame; the tap on its control comes `after` seconds later, its press
  // and release in one frame or, with `held`, its release 0.2 s after its press.
  auto tapAfter = [&](float after, bool held) {
    journal.clear();
    dialog->SetShown(false);
    rt.Step(0.01f);
    dialog->SetShown(true);
    rt.Step(0.01f);
    for (float waited = 0.01f; waited + 0.01f < after - 1e-4f; waited += 0.01f) rt.Step(0.01f);
    const Vec2 at = CanvasCentre(*ok);
    rt.input().QueuePointer({PointerEvent::Type::Down, at, 0});
    if (held) {
      rt.Step(0.01f);
      for (int i = 0; i < 20; ++i) rt.Step(0.01f);
    }
    rt.input().QueuePointer({PointerEvent::Type::Up, at, 0});
    rt.Step(0.01f);
    return journal == std::vector<std::string>{"ok"};
  };
  struct Case {
    float after;
    bool held;
    bool acts;
  } cases[] = {{0.01f, false, false}, {0.2f, false, false},  {0.45f, false, false},
               {0.3f, true, false},   {0.55f, false, true},  {0.6f, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.after) + (c.held ? " held" : ""));
    EXPECT_EQ(tapAfter(c.after, c.held), c.acts);
  }
  // A dialog that stays up takes every press.
  journal.clear();
  Press(*ok);
  Release(CanvasCentre(*ok));
  EXPECT_EQ(journal, (std::vector<std::string>{"ok"}));

  // The key that presses the dialog's control waits as long as a tap does.
  dialog->SetShown(false);
  rt.Step(0.01f);
  dialog->SetShown(true);
  rt.Step(0.01f);
  journal.clear();
  for (int i = 0; i < 35; ++i) {  // 0.35 s: past the keys' own quarter second
    rt.input().QueueKey("Return");
    rt.Step(0.01f);
  }
  EXPECT_TRUE(journal.empty());
  for (int i = 0; i < 20; ++i) rt.Step(0.01f);
  rt.input().QueueKey("Return");
  rt.Step(0.01f);
  EXPECT_EQ(journal, (std::vector<std::string>{"ok"}));

  // The level's own targets never wait: pressed in the frame the dialog shows, and the one after.
  journal.clear();
  dialog->SetShown(false);
  rt.Step(0.01f);
  dialog->SetShown(true);
  Press(*target);
  Press(*target);
  EXPECT_EQ(journal, (std::vector<std::string>{"target", "target"}));
  EXPECT_FALSE(rt.PressHeld(*target));
  EXPECT_TRUE(rt.PressHeld(*ok));

  // A press that began on a control before a dialog showed does not act when it is released after.
  dialog->SetShown(false);
  rt.Step(0.01f);
  journal.clear();
  Press(*under);
  dialog->SetShown(true);
  rt.Step(0.01f);
  for (int i = 0; i < 60; ++i) rt.Step(0.01f);
  Release(CanvasCentre(*under));
  EXPECT_TRUE(journal.empty());
}

// In one frame: the tap that shows a dialog, and a second tap on the dialog's control queued
// behind it. The dialog is new even to that frame's later presses.
TEST_F(EngineTest, ADialogShownByAPressHoldsTheSamesFramesLaterPresses) {
  Object* dialog = nullptr;
  Object* ok = nullptr;
  Object* target = nullptr;
  // The target lies where the dialog's control will, under the dialog.
  Open([&](Scene& s) {
    Object& t = s.root().AddChild("target");
    t.rect.size = {200, 100};
    t.control.emplace();
    t.control->actOnPress = true;
    t.control->onPress = [&] {
      journal.push_back("target");
      dialog->SetShown(true);
    };
    target = &t;
    Object& d = s.root().AddChild("dialog");
    d.rect.size = {400, 400};
    d.dialog = true;
    d.catchesPresses = true;
    d.SetShown(false);
    dialog = &d;
    Object& b = d.AddChild("ok");
    b.rect.size = {200, 100};
    b.control.emplace();
    b.control->onPress = [&] { journal.push_back("ok"); };
    ok = &b;
  });
  rt.Step(0.01f);
  dialog->SetShown(false);
  rt.Step(0.01f);
  const Vec2 at = CanvasCentre(*ok);
  (void)target;
  for (PointerEvent::Type type : {PointerEvent::Type::Down, PointerEvent::Type::Up, PointerEvent::Type::Down,
                                  PointerEvent::Type::Up})
    rt.input().QueuePointer({type, at, 0});
  rt.Step(0.01f);
  EXPECT_EQ(journal, (std::vector<std::string>{"target"}));
  EXPECT_TRUE(dialog->shownSelf());
  EXPECT_EQ(rt.HitTest(at), ok);
}

// With a fixed seed for scripts, every scene draws the same whatever the run did before it: the
// same level plays the same rounds after another level as when it is opened first. Without it the
// draws run on, so a retried level gets new rounds.
TEST(Random, AFixedSeedStartsEveryScenesDrawsAfresh) {
  for (Rewind rewind : {Rewind::EachScene, Rewind::Never}) {
    HeadlessPlatform platform(7, UtcTime{std::chrono::seconds{1798000000}}, rewind);
    Runtime rt(platform.services());
    rt.SetBuildList({"A", "B"});
    std::vector<std::string> draws;
    auto draw = [&](Scene& s) {
      Generator g(*s.rt().services().seeds);
      draws.push_back(s.name() + " " + std::to_string(g.Between(0, 1000000)) + " " +
                      std::to_string(s.rt().services().random->Range(0, 1000000)));
    };
    rt.RegisterScene("A", draw);
    rt.RegisterScene("B", [&](Scene& s) {
      draw(s);
      draw(s);  // more draws than A takes: A after B must not see the difference
    });
    for (const char* scene : {"A", "B", "A"}) {
      rt.LoadScene(scene);
      rt.ApplyPendingLoad();
    }
    ASSERT_EQ(draws.size(), 4u);
    if (rewind == Rewind::EachScene) {
      EXPECT_EQ(draws[0], draws[3]);
      EXPECT_EQ(draws[1].substr(2), draws[0].substr(2));  // every scene starts from the same draws
    } else {
      EXPECT_NE(draws[0], draws[3]);
    }
  }
}

TEST(Random, GeneratorsFromOneSeedSourceRepeatAndStayInRange) {
  GeneratorSeeds a(42), b(42);
  for (int i = 0; i < 200; ++i) {
    Generator ga(a), gb(b);
    int x = ga.Between(200, 399);
    EXPECT_EQ(x, gb.Between(200, 399));
    EXPECT_GE(x, 200);
    EXPECT_LE(x, 399);
  }
  Generator g(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = g.Between(0, 3);
    sawLow |= v == 0;
    sawHigh |= v == 3;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(g.Next(5, 5), 5);
}

}  // namespace
}  // namespace tav
