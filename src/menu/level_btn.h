#pragma once
// One button of the menu's level list: its lock cover, its status sign and its label in the
// player's language.

#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "persistence/nullable_string.h"

namespace tav {

enum class LevelBtnSign : int { AD = 0, CHECKMARK = 1, NONE = 2 };

// A level button's parts, made by the scene. Every one must be given.
struct LevelBtnView {
  Object& panel;             // the lock cover, shown while the level is locked
  Object& statusSign;        // an image that shows the sign
  Object& playSign;          // beside it: this level can be played, shown while unlocked
  Object& levelDescription;  // the label
};

class LevelBtn : public Component {
 public:
  LevelBtn(int levelId, const LevelBtnView& buttonView) : id(levelId), view(buttonView) {}

  // Set in the scene.
  int id = 0;  // the level id; also the button's place in the menu's list
  const LevelBtnView view;
  Picture checkmark = Picture::CheckMark;
  Picture ad = Picture::AdSign;
  std::vector<std::string> levelDescriptions;  // ten names, one per language code, in code order
  Color checkmarkColor{0.133f, 0.694f, 0.447f, 1};
  Color adColor{0.239f, 0.353f, 0.996f, 1};
  // Where each sign stands, where the scene says: the advert sign in the play sign's column (the
  // one sign a row shows there), the tick in its own.
  std::optional<Vec2> adPosition;
  std::optional<Vec2> checkmarkPosition;

  void ShowPanel();
  void HidePanel();
  void ListBindings(Bindings& b) const override;
  // A sign with a picture shows the sign; NONE hides it.
  void SetSign(LevelBtnSign type);
  // "N. " and the name in that language; a code that is none of the ten takes the English name.
  void CheckLanguage(const NullableString& language);
};

}  // namespace tav
