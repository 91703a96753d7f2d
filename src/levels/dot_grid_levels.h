#pragma once
// The dot-grid memory levels: sixteen cards, four of them with a red dot, shown for a second and
// then covered; the player uncovers the four from memory. RotatedPoints turns the covered board
// first, and the uncovering starts when it stands still.

#include <vector>

#include "engine/object.h"
#include "i18n/language.h"
#include "levelflow/level_script.h"

namespace tav {

// What a card's face shows: the picture and colour of the mark on it.
struct CardPicture {
  Picture picture = Picture::Circle;
  Color color{0, 0, 0, 0};
};

// What the two levels share: the cards, the dot layout, showing, covering and uncovering.
class DotGridLevel : public TimedLevel {
 public:
  static constexpr int kCards = 16;
  static constexpr int kDots = 4;

  // The card faces; position i is card i. Each face has a child "Mark" that shows its picture.
  // The face sits on the card's tap target, which stays shown while the face is hidden.
  std::vector<Object*> images;
  CardPicture blank;   // the mark of a card without a dot
  CardPicture redDot;  // the mark of a card with a red dot
  bool covered = false;
  int opened = 0;  // red-dot cards uncovered since covering
  std::vector<bool> dots = std::vector<bool>(kCards, false);

  void SetDotList();
  void DrawCards();
  void CoverCards();
  // The tap target of card `id` calls this.
  void Open(int id);
  void ListBindings(Bindings& b) const override;

 protected:
  using TimedLevel::TimedLevel;
  // Whether taps count yet beyond the shared rules (the board of RotatedPoints must stand still).
  virtual bool Uncovering() const { return true; }
};

class VisualMemory : public DotGridLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("VisualMemory");
  VisualMemory();
  void StartNewLevel() override;
  void Update(float dt) override;
};

class RotatedPoints : public DotGridLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("RotatedPoints");
  RotatedPoints();

  Object* grid = nullptr;  // the board that holds all sixteen cards and turns about its centre
  int gridRotationDegrees = 0;  // where the turn ends: 0 before covering, then 90, 180 or 270

  void StartNewLevel() override;
  void Update(float dt) override;
  void ListBindings(Bindings& b) const override;
  // Sets the board's angle for this frame, `dt` being the frame's time.
  void RotateGrid(float dt);
  // The object's own angle in degrees about the screen normal, from 0 up to but not 360.
  static double getRotationZ(const RectTransform& transform);

 protected:
  bool Uncovering() const override { return time >= 0; }
};

const std::vector<const Localized*>& DotGridLevelTexts();

}  // namespace tav
