// The stopwatch's early and late fit the round feedback in every language: alone under the
// result on its card, and under the longest result in the top bar's slot when no countdown
// follows; and the fail notice's "Too early" fits over its penalty in the same slot.
#include <gtest/gtest.h>

#include <string>

#include "levelflow/round_feedback.h"
#include "levels/sensory_levels.h"
#include "platform/sdl/scene_renderer.h"
#include "text_audit.h"
#include "ui/style.h"

namespace tav::testing {
namespace {

// The top bar's slot between the title's column and the break control (scenes/level_scene.cpp).
constexpr Vec2 kSlot{292, 146};

TEST(RoundNote, EarlyAndLateFitTheCardAndTheTopBarInEveryLanguage) {
  TextAudit audit;
  for (const Localized* word : {&StopwatchEarly(), &StopwatchLate()})
    for (int l = 0; l < kLanguageCount; ++l) {
      Text card;
      card.text = std::string((*word)[l]);
      card.fontSize = style::kLabel;
      Text bar;
      bar.text = "99:99\n" + std::string((*word)[l]);
      bar.fontSize = style::kHeading;
      bar.shrinkTo = style::kCaption;
      bar.bold = true;
      std::string why;
      for (float scale : {1.0f, 0.5f}) {
        EXPECT_TRUE(audit.measurer().Fits(card, {600, 60}, &why, scale)) << word->id << " " << l << ": " << why;
        EXPECT_TRUE(audit.measurer().Fits(bar, kSlot, &why, scale)) << word->id << " " << l << ": " << why;
      }
    }
}

TEST(RoundNote, TooEarlyFitsOverItsPenaltyInTheTopBarInEveryLanguage) {
  TextAudit audit;
  for (int l = 0; l < kLanguageCount; ++l) {
    Text notice;
    notice.text = RoundFeedback::FailText(999, true, l);
    notice.fontSize = style::kLabel;
    notice.shrinkTo = style::kCaption;
    notice.bold = true;
    std::string why;
    for (float scale : {1.0f, 0.5f})
      EXPECT_TRUE(audit.measurer().Fits(notice, {kSlot.x - 2 * style::kSpaceXs, kSlot.y}, &why, scale))
          << notice.text << ": " << why;
  }
  EXPECT_EQ(RoundFeedback::FailText(225, false, kDe), "\u2716 +2:25");
  EXPECT_EQ(RoundFeedback::FailText(100, true, kDe), "Zu früh\n\u2716 +1:00");
}

}  // namespace
}  // namespace tav::testing
