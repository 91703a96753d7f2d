#pragma once
// The menu's quiet reminders: the streak under the daily test's card and today's pick, a row
// above the level list that starts the suggested level with one tap. Both read the round log
// when the menu starts; neither asks anything of the player.

#include <functional>
#include <vector>

#include "engine/runtime.h"
#include "habit/streak.h"
#include "i18n/language.h"

namespace tav {

struct HabitCardView {
  Object& streakText;  // "Days in a row: 4 · Best: 9"
  Object& pickRow;     // the row's control
  Object& pickName;    // "5. Sound reaction"
};

class HabitCard : public Component {
 public:
  explicit HabitCard(const HabitCardView& v) : view(v) {}
  const HabitCardView view;
  std::vector<const Localized*> levelNames;  // every level's name in id order
  std::function<void(int)> openLevel;        // the menu's way into a level (locks and all)

  void Start() override;
  // Reads the streak and the pick again and writes them in the player's language.
  void Refresh();
  void CheckLanguage();
  void OpenPick();

  int pick() const { return pick_; }
  const Streak& streak() const { return streak_; }

 private:
  int pick_ = 0;
  Streak streak_;
};

// The streak and the trained days as the round log holds them now (nothing where it holds none).
Streak CurrentStreak(std::int64_t nowUtc, int offsetMinutes);

}  // namespace tav
