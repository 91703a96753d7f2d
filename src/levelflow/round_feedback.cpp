#include "levelflow/round_feedback.h"

#include <string>

#include "levelflow/catalogue.h"
#include "levelflow/game_ui.h"
#include "levelflow/level_script.h"
#include "persistence/save_system.h"
#include "ui/style.h"
#include "ui/widgets.h"
#include "common/profile.h"

namespace tav {

namespace {
void Show(Object* o, bool shown) {
  if (o) o->SetShown(shown);
}
bool Shown(const Object* o) { return o && o->ShownInHierarchy(); }

constexpr float kDot = 20;
constexpr float kDotStep = 34;
}  // namespace

std::string RoundFeedback::RoundText(int achievement, bool failed) {
  return failed ? "\u2716 +" + ResultText(achievement) : ResultText(achievement);
}

void RoundFeedback::Start() {
  const SettingData settings = Profile::Settings();
  countdownOn_ = settings.countdown;
  rounds_ = settings.repeatTraining;
  ShowResult(false);
  Show(barResult, false);
  Show(roundList, false);
  if (dots) {
    auto n = static_cast<float>(rounds_);
    for (int i = 0; i < rounds_; ++i)
      ui::Picture(*dots, "Dot" + std::to_string(i + 1),
                  {.picture = Picture::Circle,
                   .size = {kDot, kDot},
                   .position = {(static_cast<float>(i) - (n - 1) / 2.0f) * kDotStep, 0}});
    dots->rect.size = {n * kDotStep, kDot};
  }
  ShowDots();
}

void RoundFeedback::ShowResult(bool shown) {
  Show(result, shown);
  Show(resultShadow, shown);
  Show(resultNote, shown && resultNote && resultNote->text && !resultNote->text->text.empty());
}

void RoundFeedback::ShowDots() {
  if (!dots || !gameUI) return;
  int i = 0;
  for (const auto& d : dots->children()) {
    Color c = style::kCover;
    if (i < static_cast<int>(failed_.size())) c = failed_[static_cast<size_t>(i)] ? style::kDanger : style::kSuccess;
    else if (i == gameUI->attempt.absolvedRounds() && !Shown(gameUI->startPanel)) c = style::kPrimary;
    d->SetColor(c);
    d->rect.size = i == gameUI->attempt.absolvedRounds() ? Vec2{kDot * 1.4f, kDot * 1.4f} : Vec2{kDot, kDot};
    ++i;
  }
}

void RoundFeedback::Update(float dt) {
  if (!gameUI) return;
  const auto& all = gameUI->attempt.roundAchievements();
  // A round that has just ended: its result goes up, large under a countdown or a fail notice,
  // small in the top bar when the next round follows at once.
  if (static_cast<int>(all.size()) > seen_) {
    seen_ = static_cast<int>(all.size());
    bool failed = gameUI->attempt.failActive();
    failed_.push_back(failed);
    std::string text = RoundText(all.back(), failed);
    std::string note = gameUI->levelScript && !failed ? gameUI->levelScript->roundNote() : std::string();
    Color color = failed ? style::kDangerText : style::kText;
    bool last = Shown(gameUI->endPanel);
    if (countdownOn_) {
      if (resultText) {
        resultText->SetText(text);
        resultText->text->color = color;
      }
      if (resultNote) resultNote->SetText(note);
      ShowResult(!last);
    } else {
      if (barResult) {
        barResult->SetText(note.empty() ? text : text + " " + note);
        barResult->text->color = color;
      }
      Show(barResult, !last);
      barTime_ = 0;
    }
  }
  // The large result stays for the fail notice's second and the countdown after a round, and
  // never into a round.
  if (Shown(result)) {
    bool between = gameUI->attempt.failActive() || Shown(&gameUI->countdown->object());
    if (!between || Shown(gameUI->endPanel)) ShowResult(false);
  }
  if (Shown(barResult)) {
    barTime_ += dt;
    bool failShown = failed_.back() && gameUI->attempt.failActive();
    if ((!failShown && barTime_ >= kBarSeconds) || Shown(gameUI->endPanel)) Show(barResult, false);
  }
  if (Shown(gameUI->endPanel) && listed_ != all.size() && !all.empty()) {
    listed_ = all.size();
    std::string list;
    for (size_t i = 0; i < all.size(); ++i) {
      if (i) list += " \u00b7 ";
      list += failed_.size() > i && failed_[i] ? "\u2716 " + ResultText(all[i]) : ResultText(all[i]);
    }
    if (roundList) roundList->SetText(list);
    Show(roundList, true);
  }
  ShowDots();
}

void RoundFeedback::ListBindings(Bindings& b) const {
  b.Field("gameUI", gameUI);
  b.Field("result", result);
  b.Field("resultShadow", resultShadow);
  b.Field("resultText", resultText);
  b.Field("resultNote", resultNote);
  b.Field("barResult", barResult);
  b.Field("dots", dots);
  b.Field("roundList", roundList);
}

}  // namespace tav
