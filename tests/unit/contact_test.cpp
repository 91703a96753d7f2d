// Contacts between bodies: one report when two bodies begin to overlap, none while they stay
// together, another only after they have parted; bodies follow their objects' transforms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/headless_platform.h"
#include "engine/runtime.h"

namespace tav {
namespace {

// Writes "self>other" for every contact it hears of; optionally destroys the other body.
class ContactLog : public Component {
 public:
  ContactLog(std::vector<std::string>& log, bool destroyOther = false) : log_(log), destroyOther_(destroyOther) {}
  void OnContactBegin(Object& other) override {
    log_.push_back(object().name + ">" + other.name);
    if (destroyOther_) other.Destroy();
  }

 private:
  std::vector<std::string>& log_;
  bool destroyOther_;
};

Object& BodyAt(Object& parent, const std::string& name, Vec2 position, Vec2 size = {100, 100}) {
  Object& o = parent.AddChild(name);
  o.rect.size = size;
  o.rect.position = position;
  o.body.emplace();
  return o;
}

class ContactTest : public ::testing::Test {
 protected:
  void Build(std::function<void(Scene&)> builder) {
    rt.SetBuildList({"Test"});
    rt.RegisterScene("Test", std::move(builder));
    rt.LoadScene("Test");
    rt.Step(0);
  }
  Object& Find(const std::string& name) { return *rt.FindObject(name); }

  HeadlessPlatform platform;
  Runtime rt{platform.services()};
  std::vector<std::string> log;
};

TEST_F(ContactTest, ReportedOncePerTouchAndAgainAfterParting) {
  Build([this](Scene& s) {
    Object& a = BodyAt(s.root(), "A", {-300, 0});
    BodyAt(s.root(), "B", {0, 0});
    s.Add<ContactLog>(a, log);
    s.Add<ContactLog>(*s.root().FindPath("B"), log);
  });
  Object& a = Find("A");
  // Walk A across B and out the other side: one report for each side while they overlap.
  for (float x = -300; x <= 300; x += 20) {
    a.rect.position.x = x;
    rt.Step(1.0f / 60);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"A>B", "B>A"}));
  // And back again: a new touch, a new report.
  for (float x = 300; x >= -300; x -= 20) {
    a.rect.position.x = x;
    rt.Step(1.0f / 60);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"A>B", "B>A", "A>B", "B>A"}));
}

TEST_F(ContactTest, EdgesThatOnlyMeetAreNoContact) {
  struct Case {
    const char* what;
    Vec2 position;
    bool contact;
  };
  const Case cases[] = {
      {"side by side", {100, 0}, false},
      {"corner to corner", {100, 100}, false},
      {"one unit inside", {99, 0}, true},
      {"a twentieth of a unit inside", {99.95f, 0}, true},
      {"stacked, overlapping a little", {0, -99.5f}, true},
  };
  for (const Case& c : cases) {
    log.clear();
    Build([this, c](Scene& s) {
      Object& a = BodyAt(s.root(), "A", {0, 0});
      BodyAt(s.root(), "B", c.position);
      s.Add<ContactLog>(a, log);
    });
    rt.Step(1.0f / 60);
    EXPECT_EQ(!log.empty(), c.contact) << c.what;
  }
}

TEST_F(ContactTest, BodiesFollowTheirObjectsTransforms) {
  struct Case {
    const char* what;
    std::function<void(Object& lane, Object& figure, Object& other)> setup;
    bool contact;
  };
  const Case cases[] = {
      // A lane stretched five times upward: the figure's 20-unit box covers 100 canvas units.
      {"parent scaled unevenly",
       [](Object& lane, Object&, Object& other) {
         lane.rect.scale = {1, 5};
         other.rect.position = {0, 50};
       },
       true},
      {"same, without the scale",
       [](Object&, Object&, Object& other) { other.rect.position = {0, 50}; }, false},
      // The parent moved: its child's body goes with it.
      {"parent moved onto the other",
       [](Object& lane, Object&, Object& other) {
         lane.rect.position = {400, 0};
         other.rect.position = {400, 0};
       },
       true},
      {"parent moved away",
       [](Object& lane, Object&, Object&) { lane.rect.position = {400, 0}; }, false},
      // A square turned by 45 degrees is a diamond: a box off its corner is not touched, even
      // though their bounding boxes overlap.
      {"turned, clear of the corner",
       [](Object&, Object& figure, Object& other) {
         figure.rect.rotation = 45;
         other.rect.size = {4, 4};
         other.rect.position = {11, 11};
       },
       false},
      {"turned, on the point",
       [](Object&, Object& figure, Object& other) {
         figure.rect.rotation = 45;
         other.rect.size = {4, 4};
         other.rect.position = {15, 0};
       },
       true},
      {"body smaller than the picture",
       [](Object&, Object& figure, Object& other) {
         figure.body->size = {4, 4};
         other.rect.position = {0, 14};
       },
       false},
      {"body shifted from the centre",
       [](Object&, Object& figure, Object& other) {
         figure.body->size = {4, 4};
         figure.body->offset = {0, 10};
         other.rect.position = {0, 14};
       },
       true},
      {"flattened to nothing",
       [](Object& lane, Object&, Object&) { lane.rect.scale = {1, 0}; }, false},
  };
  for (const Case& c : cases) {
    log.clear();
    Build([this, &c](Scene& s) {
      Object& lane = s.root().AddChild("Lane");
      lane.rect.size = {1080, 100};
      Object& figure = BodyAt(lane, "Figure", {0, 0}, {20, 20});
      Object& other = BodyAt(s.root(), "Other", {0, 0}, {10, 10});
      c.setup(lane, figure, other);
      s.Add<ContactLog>(figure, log);
    });
    rt.Step(1.0f / 60);
    EXPECT_EQ(!log.empty(), c.contact) << c.what;
  }
}

TEST_F(ContactTest, HiddenBodiesTouchNothingAndReportAgainWhenShown) {
  Build([this](Scene& s) {
    Object& a = BodyAt(s.root(), "A", {0, 0});
    BodyAt(s.root(), "B", {10, 0});
    s.Add<ContactLog>(a, log);
  });
  rt.Step(1.0f / 60);
  ASSERT_EQ(log.size(), 1u);
  Find("B").SetShown(false);
  rt.Step(1.0f / 60);
  rt.Step(1.0f / 60);
  EXPECT_EQ(log.size(), 1u);
  Find("B").SetShown(true);
  rt.Step(1.0f / 60);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ContactTest, DestroyedBodiesAreForgotten) {
  Build([this](Scene& s) {
    Object& a = BodyAt(s.root(), "A", {0, 0});
    Object& b = BodyAt(s.root(), "B", {10, 0});
    BodyAt(s.root(), "C", {-10, 0});
    // A destroys whatever it touches; B and C would report too if they were still alive.
    s.Add<ContactLog>(a, log, true);
    s.Add<ContactLog>(b, log);
    s.Add<ContactLog>(*s.root().FindPath("C"), log);
  });
  rt.Step(1.0f / 60);
  // A touched B and C in one frame: both destroyed by A before they heard of it.
  EXPECT_EQ(log, (std::vector<std::string>{"A>B", "A>C"}));
  EXPECT_EQ(rt.FindObject("B"), nullptr);
  EXPECT_EQ(rt.FindObject("C"), nullptr);
  // A new body where B was is a new touch.
  BodyAt(rt.activeScene()->root(), "D", {10, 0});
  rt.Step(1.0f / 60);
  rt.Step(1.0f / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"A>B", "A>C", "A>D"}));
}

TEST_F(ContactTest, ObjectsWithoutBodiesTouchNothing) {
  Build([this](Scene& s) {
    Object& a = BodyAt(s.root(), "A", {0, 0});
    Object& floor = s.root().AddChild("Floor");
    floor.rect.size = {1080, 400};
    s.Add<ContactLog>(a, log);
  });
  rt.Step(1.0f / 60);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace tav
