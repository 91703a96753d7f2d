// A level's instruction on its start panel keeps a margin from the target line under it in every
// language, however many lines it takes (the long German and Portuguese ones of Level21, Level22
// and Level25 fill their box).

#include <gtest/gtest.h>

#include <string>

#include "i18n/language.h"
#include "text_audit.h"
#include "ui/style.h"

namespace tav::testing {
namespace {

// The canvas rectangle a text covers as drawn, centred in its box as the window draws it.
CanvasRect DrawnText(TextAudit& audit, Object& o) {
  Placement pl = ComputePlacement(o);
  Text drawn = audit.measurer().AsDrawn(*o.text, pl.size);
  sdl::TextMeasurer::Extent e = audit.measurer().Measure(drawn, pl.size.x);
  Vec2 c = pl.toCanvas.Apply({(pl.LocalMin().x + pl.LocalMax().x) / 2, (pl.LocalMin().y + pl.LocalMax().y) / 2});
  return {c.x - e.size.x / 2, c.y - e.size.y / 2, c.x + e.size.x / 2, c.y + e.size.y / 2};
}

TEST(StartPanelMargin, TheInstructionKeepsAMarginFromTheTargetInEveryLanguage) {
  TextAudit audit;
  float closest = 1e9f;
  std::string where;
  for (TextSize size : kTextSizes)
  for (std::string_view code : kLanguageCodes) {
    LanguageWorld world(code, size);
    Runtime& rt = world.rt;
    for (const std::string& scene : rt.buildList()) {
      if (!rt.IsBuilt(scene) || scene.rfind("Level", 0) != 0) continue;
      world.Open(scene);
      Object* description = rt.FindObject("StartPanel")->FindPath("Card/Description");
      Object* target = rt.FindObject("StartPanel")->FindPath("Card/Target");
      ASSERT_NE(description, nullptr);
      ASSERT_NE(target, nullptr);
      float gap = DrawnText(audit, *description).y0 - DrawnText(audit, *target).y1;
      EXPECT_GE(gap, style::kSpaceM) << scene << " [" << code << "]" << SizeNote(size) << ": the instruction ends " << gap
                                     << " units above the target";
      if (gap < closest) {
        closest = gap;
        where = scene + " [" + std::string(code) + "]" + SizeNote(size);
      }
    }
  }
  RecordProperty("closest", where);
}

}  // namespace
}  // namespace tav::testing
