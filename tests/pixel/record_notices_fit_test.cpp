// The notices that the records are not being kept, and the adverts' notices, fit the window's notice in every language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/advert_notices.h"
#include "i18n/record_notices.h"
#include "platform/sdl/scene_renderer.h"
#include "settings/records_texts.h"
#include "text_audit.h"

namespace tav::testing {
namespace {

TEST(RecordNotices, FitTheWindowsNoticeInEveryLanguage) {
  TextAudit audit;
  std::vector<const Localized*> notices = RecordNoticeTexts();
  // The page's notice that a tab which did not save saves now.
  notices.push_back(&recordstext::kNowStored);
  // The adverts' notices: none to show, a level unlocked (with the longest number).
  notices.insert(notices.end(), AdvertNoticeTexts().begin(), AdvertNoticeTexts().end());
  for (const Localized* notice : notices)
    for (int l = 0; l < kLanguageCount; ++l) {
      Text t;
      t.text = notice == &kLevelUnlockedByAdvert ? LevelUnlockedNotice(l, 26) : std::string((*notice)[l]);
      t.fontSize = sdl::kToastTextSize;
      std::string why;
      for (float scale : {1.0f, 0.5f})
        EXPECT_TRUE(audit.measurer().Fits(t, sdl::kToastTextBox, &why, scale)) << notice->id << " " << l << ": " << why;
    }
}

}  // namespace
}  // namespace tav::testing
