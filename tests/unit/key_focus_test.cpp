// Keys in the engine: a key presses the frontmost control that names it and that a tap could
// reach; the arrow keys move a focus among a level's tap targets and Space presses the focused one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "engine/runtime.h"

namespace tav {
namespace {

class KeyTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  Runtime rt{platform.services()};
  std::vector<std::string> journal;

  void Open(const Runtime::Builder& build) {
    rt.SetBuildList({"A"});
    rt.RegisterScene("A", build);
    rt.LoadScene("A");
    rt.ApplyPendingLoad();
    rt.Step(0.01f);
  }
  Object& Control(Object& parent, const std::string& name, Vec2 at, Vec2 size = {200, 200}) {
    Object& o = parent.AddChild(name);
    o.rect.size = size;
    o.rect.position = at;
    o.control.emplace();
    o.control->actOnPress = true;
    o.control->onPress = [this, name] { journal.push_back(name); };
    return o;
  }
  std::vector<std::string> Keys(std::initializer_list<const char*> names) {
    journal.clear();
    for (const char* k : names) rt.input().QueueKey(k);
    rt.Step(0.01f);
    return journal;
  }
  std::string Focused() {
    Object* f = rt.keyFocus();
    return f ? f->name : "";
  }
};

using J = std::vector<std::string>;

// Two controls that both name Escape, the later one drawn over the earlier; a panel that can
// cover either; a list that a key no control takes scrolls.
TEST_F(KeyTest, AKeyPressesTheFrontmostControlThatATapCouldReach) {
  struct Case {
    const char* what;
    bool backHidden, frontHidden, frontDisabled, frontCovered, bothCovered;
    J pressed;
  };
  const Case cases[] = {
      {"both reachable: the front one", false, false, false, false, false, {"front"}},
      {"the front one hidden: the one behind", false, true, false, false, false, {"back"}},
      {"the front one disabled: the one behind", false, false, true, false, false, {"back"}},
      {"the front one under a panel: the one behind", false, false, false, true, false, {"back"}},
      {"both under a panel: nothing", false, false, false, false, true, {}},
      {"the one reachable is hidden, the other covered: nothing", true, false, false, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object *back = nullptr, *front = nullptr, *frontCover = nullptr, *cover = nullptr;
    Open([&](Scene& s) {
      back = &Control(s.root(), "back", {-300, 0});
      front = &Control(s.root(), "front", {300, 0});
      frontCover = &s.root().AddChild("frontCover");
      frontCover->rect.size = {300, 300};
      frontCover->rect.position = {300, 0};
      frontCover->catchesPresses = true;
      cover = &s.root().AddChild("cover");
      cover->rect.size = {1080, 1920};
      cover->catchesPresses = true;
      for (Object* o : {back, front}) o->control->keys = {"Escape"};
    });
    back->SetShown(!c.backHidden);
    front->SetShown(!c.frontHidden);
    front->control->enabled = !c.frontDisabled;
    frontCover->SetShown(c.frontCovered);
    cover->SetShown(c.bothCovered);
    rt.Step(0.01f);
    EXPECT_EQ(Keys({"Escape"}), c.pressed);
  }
}

// A named key is never a scroll: a list in front stays where it is when the control that names
// the key is covered.
TEST_F(KeyTest, AKeyThatACoveredControlNamesDoesNotScrollTheListInFront) {
  Object *list = nullptr;
  Open([&](Scene& s) {
    Control(s.root(), "behind", {0, 0}).control->keys = {"End"};
    list = &s.root().AddChild("list");
    list->rect.size = {1080, 1920};
    list->scroll.emplace();
    Object& content = list->AddChild("content");
    content.rect.size = {1080, 6000};
  });
  Keys({"End"});
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(list->scroll->offset, 0);
}

// A two by two board of tap targets and one control with a key of its own.
class FocusTest : public KeyTest {
 protected:
  Object *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *own = nullptr, *cover = nullptr;
  void SetUp() override {
    Open([&](Scene& s) {
      a = &Control(s.root(), "a", {-250, 250});
      b = &Control(s.root(), "b", {250, 250});
      c = &Control(s.root(), "c", {-250, -250});
      d = &Control(s.root(), "d", {250, -250});
      for (Object* o : {a, b, c, d}) o->control->focusable = true;
      own = &Control(s.root(), "own", {0, -700});
      own->control->keys = {"Return"};
      cover = &s.root().AddChild("cover");
      cover->rect.size = {300, 300};
      cover->rect.position = {250, 250};
      cover->catchesPresses = true;
      cover->SetShown(false);
    });
  }
};

TEST_F(FocusTest, ArrowsMoveTheFocusAndSpacePressesTheFocusedTarget) {
  EXPECT_EQ(Focused(), "");
  // The first arrow shows where the focus stands, on the first target; it presses nothing.
  EXPECT_EQ(Keys({"Right"}), J{});
  EXPECT_EQ(Focused(), "a");
  struct Step {
    const char* key;
    const char* focus;
  };
  const Step steps[] = {{"Right", "b"}, {"Right", "b"}, {"Down", "d"}, {"Left", "c"},
                        {"Down", "c"},  {"Up", "a"},    {"Left", "a"}, {"Up", "a"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(Keys({s.key}), J{});
    EXPECT_EQ(Focused(), s.focus);
  }
  EXPECT_EQ(Keys({"Space"}), J{"a"});
  EXPECT_EQ(Keys({"Right", "Space", "Down", "Space"}), (J{"b", "d"}));
  // A key a control names still presses that control, and leaves the focus.
  EXPECT_EQ(Keys({"Return"}), J{"own"});
  EXPECT_EQ(Focused(), "d");
}

TEST_F(FocusTest, APointerHidesTheFocusUntilTheNextArrowShowsItAgainWhereItWas) {
  Keys({"Right", "Right"});
  ASSERT_EQ(Focused(), "b");
  rt.input().QueuePointer({PointerEvent::Type::Down, {40, 40}, 0, InputDevice::Mouse});
  rt.input().QueuePointer({PointerEvent::Type::Up, {40, 40}, 0, InputDevice::Mouse});
  rt.Step(0.01f);
  EXPECT_EQ(Focused(), "");
  // Space while it is hidden only shows it: it presses nothing the player could not see.
  EXPECT_EQ(Keys({"Space"}), J{});
  EXPECT_EQ(Focused(), "b");
  EXPECT_EQ(Keys({"Space"}), J{"b"});
}

TEST_F(FocusTest, TheFocusSkipsCoveredTargetsAndLeavesOneThatIsCovered) {
  Keys({"Right"});
  cover->SetShown(true);  // over b
  EXPECT_EQ(Keys({"Right"}), J{});
  EXPECT_EQ(Focused(), "d") << "b is covered: the next target to the right is d";
  Keys({"Up"});
  EXPECT_EQ(Focused(), "a") << "b is covered: the nearest target above d is a";
  // A covered focus is not outlined, and Space does not press it.
  cover->rect.position = {-250, 250};
  rt.Step(0.01f);
  EXPECT_EQ(Focused(), "");
  EXPECT_EQ(Keys({"Space"}), J{});
  // Hidden or disabled targets are skipped too. The next arrow shows the focus on the target
  // nearest where it stood, and from there no target to the left takes it.
  cover->SetShown(false);
  a->SetShown(false);
  c->control->enabled = false;
  Keys({"Left"});
  EXPECT_EQ(Focused(), "b");
  Keys({"Left"});
  EXPECT_EQ(Focused(), "b") << "to the left there are only a hidden and a disabled target";
}

TEST_F(FocusTest, ATargetThatGoesHandsTheFocusToTheNearestOneWhereItStood) {
  Keys({"Right", "Right", "Down"});
  ASSERT_EQ(Focused(), "d");
  // The round builds its targets again: d goes, a new one stands near its place.
  d->Destroy();
  Object& again = Control(rt.activeScene()->root(), "again", {240, -260});
  again.control->focusable = true;
  rt.Step(0.01f);
  EXPECT_EQ(Focused(), "again");
  EXPECT_EQ(Keys({"Space"}), J{"again"});
}

// Without a focusable target the arrow keys scroll the list in front, as they always did.
TEST_F(KeyTest, WithoutTargetsTheArrowsScrollTheList) {
  Object *list = nullptr;
  Open([&](Scene& s) {
    list = &s.root().AddChild("list");
    list->rect.size = {1080, 1920};
    list->scroll.emplace();
    Object& content = list->AddChild("content");
    content.rect.size = {1080, 6000};
  });
  Keys({"Down"});
  EXPECT_GT(list->scroll->offset, 0);
  EXPECT_EQ(rt.keyFocus(), nullptr);
}

}  // namespace
}  // namespace tav
