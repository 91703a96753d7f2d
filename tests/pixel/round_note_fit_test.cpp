// The stopwatch's early and late fit the round feedback in every language: alone under the
// result on its card, and beside the longest result in the top bar when no countdown follows.
#include <gtest/gtest.h>

#include <string>

#include "levels/sensory_levels.h"
#include "platform/sdl/scene_renderer.h"
#include "text_audit.h"
#include "ui/style.h"

namespace tav::testing {
namespace {

TEST(RoundNote, EarlyAndLateFitTheCardAndTheTopBarInEveryLanguage) {
  TextAudit audit;
  for (const Localized* word : {&StopwatchEarly(), &StopwatchLate()})
    for (int l = 0; l < kLanguageCount; ++l) {
      Text card;
      card.text = std::string((*word)[l]);
      card.fontSize = style::kLabel;
      Text bar;
      bar.text = "99:99 " + std::string((*word)[l]);
      bar.fontSize = style::kLabel;
      bar.shrinkTo = style::kCaption;
      bar.bold = true;
      std::string why;
      for (float scale : {1.0f, 0.5f}) {
        EXPECT_TRUE(audit.measurer().Fits(card, {600, 60}, &why, scale)) << word->id << " " << l << ": " << why;
        EXPECT_TRUE(audit.measurer().Fits(bar, {320, 90}, &why, scale)) << word->id << " " << l << ": " << why;
      }
    }
}

}  // namespace
}  // namespace tav::testing
