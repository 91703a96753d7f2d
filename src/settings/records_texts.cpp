/*
 * Builds the list of all fifteen texts of the records panel once, on the first call, and returns
 * the same vector every time after.
 */
#include "settings/records_texts.h"

namespace tav::recordstext {

const std::vector<const Localized*>& RecordsTexts() {
  static const std::vector<const Localized*> all = {&kTitle,    &kInfo,    &kDownload, &kUpload,  &kClose, &kDownloaded,
                                                    &kRestored, &kTooLarge, &kForeign, &kDamaged, &kFailed, &kNotStored,
                                                    &kNowStored, &kKeptForGood, &kMayBeCleared};
  return all;
}

}  // namespace tav::recordstext
