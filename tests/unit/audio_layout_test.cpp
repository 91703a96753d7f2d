// The per-scene sound registry and the rectangle edge setters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/audio_manager.h"
#include "common/rect_transform_extensions.h"
#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "engine/runtime.h"

namespace tav {
namespace {

class AudioRegistry : public ::testing::Test {
 protected:
  void Open(std::vector<SoundEffect> sounds) {
    rt.SetBuildList({"A", "B"});
    rt.RegisterScene("A", [this, sounds](Scene& s) {
      manager = &s.Add<AudioManager>(s.root().AddChild("AudioManager"));
      manager->sounds = sounds;
    });
    rt.RegisterScene("B", [](Scene&) {});
    rt.LoadScene("A");
    rt.Step(0);
  }
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : platform.recorder.calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  HeadlessPlatform platform;
  Runtime rt{platform.services()};
  AudioManager* manager = nullptr;
};

// Each entry gets a channel of its own when the scene starts, with its clip, its volume and pitch
// held to their ranges, and no loop; the channels end with the scene.
TEST_F(AudioRegistry, EveryEffectGetsItsOwnChannelThatEndsWithTheScene) {
  Open({{.name = "a", .clip = "ping", .volume = 1.5f, .pitch = 0.05f}, {.name = "b", .clip = "tone", .volume = 0.5f, .pitch = 4}});
  int a = manager->sounds[0].source, b = manager->sounds[1].source;
  EXPECT_NE(a, 0);
  EXPECT_NE(b, 0);
  EXPECT_NE(a, b);
  auto ch = [](int c) { return std::to_string(c); };
  EXPECT_EQ(Calls("audio."),
            (std::vector<std::string>{"audio.create " + ch(a), "audio.clip " + ch(a) + " ping",
                                      "audio.volume " + ch(a) + " 1.000000", "audio.pitch " + ch(a) + " 0.100000",
                                      "audio.loop " + ch(a) + " off", "audio.create " + ch(b),
                                      "audio.clip " + ch(b) + " tone", "audio.volume " + ch(b) + " 0.500000",
                                      "audio.pitch " + ch(b) + " 3.000000", "audio.loop " + ch(b) + " off"}));
  rt.LoadScene("B");
  rt.Step(0);
  EXPECT_EQ(Calls("audio.destroy"), (std::vector<std::string>{"audio.destroy " + ch(a), "audio.destroy " + ch(b)}));
}

// Names are exact; of two entries with one name the first plays and stops; a name without an
// entry does nothing; playing again is a new start on the same channel.
TEST_F(AudioRegistry, PlayAndStopFindTheFirstEntryOfThatExactName) {
  Open({{.name = "Level5", .clip = "ping"}, {.name = "Level5", .clip = "tone"}, {.name = "click", .clip = "click"}});
  std::string first = std::to_string(manager->sounds[0].source);
  size_t before = platform.recorder.calls.size();
  manager->Play("Level5");
  manager->Play("Level5");
  manager->Stop("Level5");
  manager->Play("level5");
  manager->Play("Level5 ");
  manager->Stop("nothing");
  manager->Play("");
  std::vector<std::string> after(platform.recorder.calls.begin() + static_cast<long>(before), platform.recorder.calls.end());
  EXPECT_EQ(after, (std::vector<std::string>{"audio.play " + first, "audio.play " + first, "audio.stop " + first}));
}

// A registry without an audio service, or a play before the scene started, stays silent.
TEST(AudioRegistryAlone, PlayBeforeTheChannelsExistDoesNothing) {
  AudioManager m;
  m.sounds = {{.name = "x", .clip = "ping"}};
  m.Play("x");
  m.Stop("x");
  EXPECT_EQ(m.sounds[0].source, 0);
}

// ---- RectTransformExtensions ----

// A rectangle stretched over its whole parent (anchors 0..1) with every edge on its anchor.
RectTransform Stretched() {
  RectTransform r;
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.size = {0, 0};
  return r;
}

TEST(RectTransformExtensions, EachSetterMovesOneEdgeInwardFromItsAnchor) {
  Object parent("Parent");
  parent.rect.size = {400, 300};
  Object& child = parent.AddChild("Child");
  child.rect = Stretched();
  RectTransformExtensions::SetRight(child.rect, 10);
  RectTransformExtensions::SetLeft(child.rect, 20);
  RectTransformExtensions::SetTop(child.rect, 0);
  RectTransformExtensions::SetBottom(child.rect, 30);
  EXPECT_EQ(RectTransformExtensions::OffsetMin(child.rect), (Vec2{20, 30}));
  EXPECT_EQ(RectTransformExtensions::OffsetMax(child.rect), (Vec2{-10, 0}));
  // On the canvas: the parent spans x -200..200 and y -150..150 around its centre.
  Vec2 mn, mx;
  Placement p = ComputePlacement(child);
  mn = p.toCanvas.Apply(p.LocalMin());
  mx = p.toCanvas.Apply(p.LocalMax());
  Placement pp = ComputePlacement(parent);
  Vec2 pmn = pp.toCanvas.Apply(pp.LocalMin()), pmx = pp.toCanvas.Apply(pp.LocalMax());
  EXPECT_FLOAT_EQ(mn.x - pmn.x, 20);   // left edge 20 inside
  EXPECT_FLOAT_EQ(pmx.x - mx.x, 10);   // right edge 10 inside
  EXPECT_FLOAT_EQ(mn.y - pmn.y, 30);   // bottom edge 30 inside
  EXPECT_FLOAT_EQ(pmx.y - mx.y, 0);    // top edge on its anchor
}

// The other three edges stay where they were, whatever the pivot.
TEST(RectTransformExtensions, TheOtherEdgesStayPutWithAnyPivot) {
  for (Vec2 pivot : {Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{1, 0.25f}}) {
    RectTransform r;
    r.pivot = pivot;
    r.size = {200, 100};
    r.position = {15, -40};
    Vec2 mn = RectTransformExtensions::OffsetMin(r), mx = RectTransformExtensions::OffsetMax(r);
    RectTransformExtensions::SetLeft(r, -70);
    EXPECT_EQ(RectTransformExtensions::OffsetMin(r), (Vec2{-70, mn.y}));
    EXPECT_EQ(RectTransformExtensions::OffsetMax(r), mx);
    RectTransformExtensions::SetTop(r, 5);
    EXPECT_EQ(RectTransformExtensions::OffsetMax(r), (Vec2{mx.x, -5}));
    EXPECT_EQ(RectTransformExtensions::OffsetMin(r), (Vec2{-70, mn.y}));
    EXPECT_EQ(r.pivot, pivot);
  }
}

}  // namespace
}  // namespace tav
