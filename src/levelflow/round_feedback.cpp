#include "levelflow/round_feedback.h"

#include <algorithm>
#include <string>

#include "levelflow/attempt.h"
#include "levelflow/catalogue.h"
#include "levelflow/game_ui.h"
#include "persistence/save_system.h"
#include "ui/style.h"
#include "ui/widgets.h"
#include "common/profile.h"
#include "persistence/setting_data.h"

namespace tav {

namespace {
void Show(Object* o, bool shown) {
  if (o) o->SetShown(shown);
}
bool Shown(const Object* o) { return o && o->ShownInHierarchy(); }

constexpr float kDot = 20;
constexpr float kDotStep = 34;
constexpr float kBadge = 84;  // the cross or tick on a marked element

// How many canvas units one of the object's own units is (a grid's buttons are scaled).
float CanvasScale(const Object& o) {
  float scale = 1;
  for (const Object* p = &o; p; p = p->parent()) scale *= p->rect.scale.x;
  return scale > 0 ? scale : 1;
}

// A round badge on the element's top right corner, inside it: a cross for what was pressed, a
// tick for the right answer.
Object& Badge(Object& element, const std::string& name, Color fill, Picture sign, float turn) {
  Vec2 size = element.rect.size;
  float badge = kBadge / CanvasScale(element);
  float inset = std::min({badge / 2 + style::kSpaceXs / CanvasScale(element), size.x / 2, size.y / 2});
  Object& badgeObject = ui::Picture(element, name,
                              {.picture = Picture::Circle,
                               .color = fill,
                               .size = {badge, badge},
                               .position = {size.x / 2 - inset, size.y / 2 - inset}});
  ui::Picture(badgeObject, "Sign", {.picture = sign, .color = style::kOnPrimary, .size = {badge * 0.5f, badge * 0.5f}})
      .rect.rotation = turn;
  return badgeObject;
}
}  // namespace

const std::vector<const Localized*>& RoundFeedbackTexts() {
  static const std::vector<const Localized*> all = {&feedbacktext::kTooEarly};
  return all;
}

// ---- PressSigns ----

Object* PressSigns::Marked(Object* o) {
  while (o && !o->image) o = o->parent();
  return o;
}

PressSigns::Rim& PressSigns::Take(Object& o) {
  for (Rim& r : rims_)
    if (r.object == &o) return r;
  rims_.push_back({&o, o.image->outline, o.image->outlineWidth});
  return rims_.back();
}

void PressSigns::Apply(Rim& r) {
  Image& image = *r.object->image;
  if (r.mark) return;  // a fail's mark stands over any flash
  if (r.flash >= 0) {
    Color c = style::kWarning;
    c.a = 1 - r.flash / kFlashSeconds;
    image.outline = c;
    image.outlineWidth = kRimWidth / CanvasScale(*r.object);
  } else {
    image.outline = r.color;
    image.outlineWidth = r.width;
  }
}

void PressSigns::Flash(Object& pressed) {
  Object* o = Marked(&pressed);
  if (!o || o->destroyed()) return;
  Rim& r = Take(*o);
  r.flash = 0;
  ++flashes_;
  Apply(r);
}

void PressSigns::Mark(Object& element, Color color) {
  Object* o = Marked(&element);
  if (!o || o->destroyed()) return;
  Rim& r = Take(*o);
  r.mark = true;
  o->image->outline = color;
  o->image->outlineWidth = kRimWidth / CanvasScale(*o);
}

void PressSigns::ClearMarks() {
  for (Rim& r : rims_) {
    if (!r.mark) continue;
    r.mark = false;
    Apply(r);
  }
  std::erase_if(rims_, [](const Rim& r) { return !r.mark && r.flash < 0; });
}

bool PressSigns::Flashing(const Object& element) const {
  const Object* o = Marked(const_cast<Object*>(&element));
  for (const Rim& r : rims_)
    if (r.object == o) return r.flash >= 0;
  return false;
}

void PressSigns::Update(float dt) {
  for (Rim& r : rims_) {
    if (r.flash < 0) continue;
    r.flash += dt;
    if (r.flash >= kFlashSeconds) r.flash = -1;
    Apply(r);
  }
  std::erase_if(rims_, [](const Rim& r) { return !r.mark && r.flash < 0; });
}

// ---- RoundFeedback ----

std::string RoundFeedback::RoundText(int achievement, bool failed) {
  return failed ? "\u2716 +" + ResultText(achievement) : ResultText(achievement);
}

std::string RoundFeedback::FailText(int penalty, bool early, int lang) {
  std::string text = RoundText(penalty, true);
  return early ? std::string(feedbacktext::kTooEarly[lang]) + "\n" + text : text;
}

void RoundFeedback::Start() {
  const SettingData settings = Profile::Settings();
  countdownOn_ = settings.countdown;
  rounds_ = settings.repeatTraining;
  lang_ = Profile::LanguageOrEnglish();
  ShowResult(false);
  Show(barResult, false);
  Show(roundList, false);
  if (dots) {
    // As many dots as rounds, closer together where twenty would run past the title.
    auto n = static_cast<float>(rounds_);
    dotStep_ = std::min(kDotStep, dotsWidth / std::max(1.0f, n));
    dotSize_ = std::min(kDot, dotStep_ * 0.7f);
    for (int i = 0; i < rounds_; ++i)
      ui::Picture(*dots, "Dot" + std::to_string(i + 1),
                  {.picture = Picture::Circle,
                   .size = {dotSize_, dotSize_},
                   .position = {(static_cast<float>(i) - (n - 1) / 2.0f) * dotStep_, 0}});
    dots->rect.size = {n * dotStep_, kDot * 1.4f};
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
    // A round done is green within the target and red over it (a fail is over it too); the
    // round being played is the larger blue one.
    Color c = style::kCover;
    if (i < static_cast<int>(over_.size())) c = over_[static_cast<size_t>(i)] ? style::kDangerText : style::kSuccess;
    else if (i == gameUI->attempt.absolvedRounds() && !Shown(gameUI->startPanel)) c = style::kPrimary;
    d->SetColor(c);
    float size = i == gameUI->attempt.absolvedRounds() ? std::min(dotSize_ * 1.4f, dotStep_ * 0.95f) : dotSize_;
    d->rect.size = {size, size};
    ++i;
  }
}

void RoundFeedback::MarkFail(const FailMark& mark) {
  if (!signs) return;
  marked_ = true;
  if (Object* pressed = PressSigns::Marked(mark.pressed)) {
    signs->Mark(*pressed, style::kDanger);
    badges_.push_back(&Badge(*pressed, "FailMark", style::kDanger, Picture::Cross, 45));
  }
  if (Object* right = PressSigns::Marked(mark.right); right && !mark.early) {
    signs->Mark(*right, style::kSuccess);
    badges_.push_back(&Badge(*right, "RightMark", style::kSuccess, Picture::CheckMark, 0));
  }
}

void RoundFeedback::ClearFail() {
  if (!marked_) return;
  marked_ = false;
  if (signs) signs->ClearMarks();
  for (Object* b : badges_) b->Destroy();
  badges_.clear();
}

void RoundFeedback::Update(float) {
  if (!gameUI) return;
  const auto& all = gameUI->attempt.roundAchievements();
  // A round that has just ended: its result goes up, large under a countdown, in the top bar
  // when the next round follows at once; a fail's penalty stands in the top bar for the fail
  // notice, and the play area shows what was pressed and what was right.
  if (static_cast<int>(all.size()) > seen_) {
    seen_ = static_cast<int>(all.size());
    bool failed = gameUI->attempt.failActive();
    failed_.push_back(failed);
    over_.push_back(failed || !Attempt::Reached(all.back(), gameUI->achievementToReach));
    std::string text = RoundText(all.back(), failed);
    std::string note = gameUI->levelScript && !failed ? gameUI->levelScript->roundNote() : std::string();
    Color color = failed ? style::kDangerText : style::kText;
    bool last = Shown(gameUI->endPanel);
    ClearFail();
    if (failed) {
      FailMark mark = gameUI->levelScript ? gameUI->levelScript->failMark() : FailMark{};
      if (failText) failText->SetText(FailText(all.back(), mark.early, lang_));
      MarkFail(mark);
    }
    if (countdownOn_) {
      if (resultText) {
        resultText->SetText(text);
        resultText->text->color = color;
      }
      if (resultNote) resultNote->SetText(note);
      // A fail's card waits for the countdown's veil: until then the play area shows the marks.
      ShowResult(!last && !failed);
    } else {
      if (barResult) {
        barResult->SetText(note.empty() ? text : text + "\n" + note);
        barResult->text->color = color;
      }
      Show(barResult, !last);
    }
  }
  if (marked_ && !gameUI->attempt.failActive()) ClearFail();
  if (countdownOn_ && !failed_.empty()) {
    // The large result stands over the countdown's veil, and never into a round.
    bool veiled = Shown(&gameUI->countdown->object());
    if (veiled && !Shown(result) && !gameUI->attempt.failActive()) ShowResult(true);
    if (Shown(result) && (!veiled || Shown(gameUI->endPanel))) ShowResult(false);
  }
  // With the countdown off the last result stays in the top bar beside the dots, except while
  // a fail's notice stands in its place.
  if (Shown(barResult) && (Shown(gameUI->endPanel) || Shown(gameUI->fail))) Show(barResult, false);
  if (!countdownOn_ && !failed_.empty() && !Shown(barResult) && !Shown(gameUI->fail) && !Shown(gameUI->endPanel) &&
      !Shown(gameUI->startPanel))
    Show(barResult, true);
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
  b.Field("signs", signs);
  b.Field("result", result);
  b.Field("resultShadow", resultShadow);
  b.Field("resultText", resultText);
  b.Field("resultNote", resultNote);
  b.Field("barResult", barResult);
  b.Field("failText", failText);
  b.Field("dots", dots);
  b.Field("roundList", roundList);
}

}  // namespace tav
