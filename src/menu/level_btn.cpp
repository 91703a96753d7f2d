/*
 * Draws one menu row from its caller's decisions and holds no unlock state itself: ShowPanel and
 * HidePanel swap the cover with the play sign, while SetSign changes the status sign alone, so a
 * change of lock state takes a call to each.
 */
#include "menu/level_btn.h"

#include "i18n/language.h"
#include "levelflow/catalogue.h"

namespace tav {

void LevelBtn::ShowPanel() {
  view.panel.SetShown(true);
  view.playSign.SetShown(false);
}

void LevelBtn::HidePanel() {
  view.panel.SetShown(false);
  view.playSign.SetShown(true);
}

void LevelBtn::SetSign(LevelBtnSign type) {
  if (type == LevelBtnSign::NONE) {
    view.statusSign.SetShown(false);
    return;
  }
  Image& image = view.statusSign.SetColor(type == LevelBtnSign::AD ? adColor : checkmarkColor);
  image.picture = type == LevelBtnSign::AD ? ad : checkmark;
  const std::optional<Vec2>& place = type == LevelBtnSign::AD ? adPosition : checkmarkPosition;
  // Without a place from the scene the sign stays where it already is.
  if (place) view.statusSign.rect.position = *place;
  view.statusSign.SetShown(true);
}

void LevelBtn::CheckLanguage(const NullableString& language) {
  size_t index = static_cast<size_t>(LanguageIndex(language).value_or(kEn));
  std::string name;
  // A list too short for the language falls back to its first name; an empty one leaves just the
  // number.
  if (index < levelDescriptions.size()) name = levelDescriptions[index];
  else if (!levelDescriptions.empty()) name = levelDescriptions.front();
  view.levelDescription.SetText(std::to_string(LevelNumber(id)) + ". " + name);
}

void LevelBtn::ListBindings(Bindings& b) const {
  // The names come from the level's row in the catalogue; a row without them shows no name.
  if (levelDescriptions.size() != kLanguageCount) b.Field("levelDescriptions", nullptr);
}

}  // namespace tav
