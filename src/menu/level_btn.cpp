#include "menu/level_btn.h"

#include "i18n/language.h"
#include "levelflow/catalogue.h"

namespace tav {

void LevelBtn::ShowPanel() {
  if (panel) panel->SetShown(true);
  if (playSign) playSign->SetShown(false);
}

void LevelBtn::HidePanel() {
  if (panel) panel->SetShown(false);
  if (playSign) playSign->SetShown(true);
}

void LevelBtn::SetSign(LevelBtnSign type) {
  if (!statusSign) return;
  if (type == LevelBtnSign::NONE) {
    statusSign->SetShown(false);
    return;
  }
  if (!statusSign->image) statusSign->image.emplace();
  statusSign->image->picture = type == LevelBtnSign::AD ? ad : checkmark;
  statusSign->image->color = type == LevelBtnSign::AD ? adColor : checkmarkColor;
  statusSign->SetShown(true);
}

void LevelBtn::CheckLanguage(const NullableString& language) {
  if (!levelDescription) return;
  size_t index = static_cast<size_t>(LanguageIndex(language).value_or(kEn));
  std::string name;
  if (index < levelDescriptions.size()) name = levelDescriptions[index];
  else if (!levelDescriptions.empty()) name = levelDescriptions.front();
  levelDescription->SetText(std::to_string(LevelNumber(id)) + ". " + name);
}

void LevelBtn::ListBindings(Bindings& b) const {
  b.Field("panel", panel);
  b.Field("statusSign", statusSign);
  b.Field("playSign", playSign);
  b.Field("levelDescription", levelDescription);
  if (levelDescriptions.size() != kLanguageCount) b.Field("levelDescriptions", nullptr);
}

}  // namespace tav
