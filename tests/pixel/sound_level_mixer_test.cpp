// The sound level through the real mixer, driven by hand: no device and no clock. The frame that
// plays the effect is followed by a buffer that begins with the clip's first sample.
#include <gtest/gtest.h>

#include <vector>

#include "common/audio_manager.h"
#include "levelflow/game_ui.h"
#include "levels/sensory_levels.h"
#include "platform/sdl/audio.h"
#include "support/scene_world.h"

namespace tav::testing {
namespace {

class SoundThroughTheMixer : public ::testing::Test {
 protected:
  SoundThroughTheMixer() { audio.Configure(false, nullptr); }
  // Declared first: the world's scenes end (and free their channels) before the mixer goes.
  sdl::SdlAudio audio;
  SceneWorld world{1, [this](Services& s) { s.audio = &audio; }};
};

TEST_F(SoundThroughTheMixer, TheBufferAfterTheFrameThatPlaysTheSoundBeginsWithTheClip) {
  world.Open("Level5");
  GameUI& ui = world.Get<GameUI>();
  Sound& level = world.Get<Sound>();
  world.Tap(world.Find("StartButton"));
  for (int i = 0; i < 400 && !level.running; ++i) world.rt.Step(0.05f);
  ASSERT_TRUE(level.running);
  (void)ui;

  constexpr int kFrames = sdl::kBufferFrames;
  std::vector<float> buffer(kFrames, 1.0f);
  // Before the sound, every buffer is silence.
  while (true) {
    world.rt.Step(SceneWorld::kDt);
    if (level.madeSound) break;
    audio.FillNextBuffer(buffer.data(), kFrames);
    for (float v : buffer) ASSERT_EQ(v, 0.0f);
  }
  // The frame that played it: the next buffer starts the clip at its first sample, at the
  // effect's volume and pitch (1 and 1: the clip's own samples).
  auto clip = sdl::SynthesiseClip("ping");
  audio.FillNextBuffer(buffer.data(), kFrames);
  for (int i = 0; i < kFrames; ++i) ASSERT_FLOAT_EQ(buffer[static_cast<size_t>(i)], (*clip)[static_cast<size_t>(i)]) << i;
  // Loud from the first millisecond: a stimulus heard at once.
  float peak = 0;
  for (int i = 0; i < sdl::kSampleRate / 1000 * 2; ++i) peak = std::max(peak, std::fabs(buffer[static_cast<size_t>(i)]));
  EXPECT_GT(peak, 0.3f);
  // And the one after goes on where it left off.
  audio.FillNextBuffer(buffer.data(), kFrames);
  EXPECT_FLOAT_EQ(buffer[0], (*clip)[kFrames]);
}

// Played again while it still sounds, the clip starts over in the next buffer: one copy, never
// two layered.
TEST(Mixer, PlayingAgainRestartsTheClipInTheNextBuffer) {
  sdl::Mixer mixer;
  int ch = mixer.CreateChannel();
  auto clip = sdl::SynthesiseClip("ping");
  mixer.SetClip(ch, clip);
  std::vector<float> buffer(256);
  mixer.Play(ch);
  mixer.Mix(buffer.data(), 256);
  mixer.Mix(buffer.data(), 256);
  EXPECT_EQ(mixer.startsMixed(), 1u);
  mixer.Play(ch);
  mixer.Mix(buffer.data(), 256);
  for (int i = 0; i < 256; ++i) ASSERT_FLOAT_EQ(buffer[static_cast<size_t>(i)], (*clip)[static_cast<size_t>(i)]);
  EXPECT_EQ(mixer.startsMixed(), 2u);
}

}  // namespace
}  // namespace tav::testing
