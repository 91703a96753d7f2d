// The settings page's card "Compare with other players", appended to the page's list where a
// score service is configured.
#include "common/score_service.h"
#include "i18n/score_texts.h"
#include "scenes/settings_page.h"
#include "settings/compare_settings.h"
#include "ui/style.h"
#include "ui/widgets.h"

namespace tav {

using namespace style;

// Builds the card in three steps: it works out the rows' heights and centres, creates the card and
// its controls at those centres, and last hands the controls to the CompareSettings component that
// the presses call. Without an active score service it returns before anything is added, so the
// settings page stays as it was.
void AddCompareCard(Scene& scene, SettingsUI& settings) {
  ScoreService* service = ScoreService::Active();
  if (!service) return;
  // The rows from the top down: the switch, what is sent, the id and its two controls. With large
  // text the sentence and the id take more lines in the card's width.
  const bool large = ui::LargeText(settings.view.cardColumn);
  const float sentenceBox = large ? 300 : 220, idBox = large ? 96 : 60;
  // The three rows that hold text go through TextRoom, while the two button rows stay at 120. The
  // order must match the centres used below: switch, sentence, id, new id, delete.
  const float rows[] = {ui::TextRoom(settings.view.cardColumn, 120), ui::TextRoom(settings.view.cardColumn, sentenceBox),
                        ui::TextRoom(settings.view.cardColumn, idBox), 120, 120};
  // One gap fewer than there are rows, each lying below the row of the same index.
  constexpr float kGaps[] = {10, 0, 30, 20};
  float bodyHeight = 0;
  for (float h : rows) bodyHeight += h;
  for (float g : kGaps) bodyHeight += g;
  float centres[5];
  float top = bodyHeight / 2;
  for (size_t k = 0; k < 5; ++k) {
    // Centres are measured from the body's middle, with y up. If the heights were 120, 220, 60,
    // 120 and 120, the body would be 700 high and the centres 290, 110, -30, -150 and -290.
    centres[k] = top - rows[k] / 2;
    // The last row has no gap under it; without the test, k = 4 would read past the end of kGaps.
    top -= rows[k] + (k < 4 ? kGaps[k] : 0);
  }
  SettingsCard card = AddSettingsCard(settings, "CompareCard", scoretext::kCompareTitle, bodyHeight);
  Object& body = card.body;
  // Added before the controls because their press handlers capture it by reference; its own
  // pointers to them are set at the end.
  CompareSettings& compare = scene.Add<CompareSettings>(card.card);
  Object& switchText = ui::Label(body, "SwitchText",
                                 {.text = std::string(scoretext::kCompareSwitch[kEn]),
                                  .box = {760, 120},
                                  .position = {-80, centres[0]},
                                  .align = Align::Left});
  // A plain backing for the check box, with the same size and place. It is created first, and only
  // the check box over it gets a control.
  Object& box = ui::Picture(body, "CompareBox",
                            {.picture = Picture::RoundedRect, .color = kSecondary, .size = {112, 112}, .position = {404, centres[0]}});
  box.image->cornerRadius = 24;
  Object& checkBox = ui::Picture(body, "CompareButton",
                                 {.picture = Picture::CheckBox, .color = kPrimary, .size = {112, 112}, .position = {404, centres[0]}});
  checkBox.control.emplace();
  checkBox.control->onPress = [&compare] { compare.Toggle(); };
  // This label and the id below it are created without text; the component receives both through
  // its pointers.
  Object& sentence = ui::Label(body, "WhatIsSent",
                               {.size = kBodyDense, .color = kTextMuted, .box = {920, sentenceBox}, .position = {0, centres[1]}, .align = Align::Left});
  Object& id = ui::Label(body, "InstallId", {.size = kCaption, .color = kTextMuted, .box = {920, idBox}, .position = {0, centres[2]}, .align = Align::Left});
  Object& newId = ui::Button(body, "NewIdButton",
                             {.label = std::string(scoretext::kNewId[kEn]),
                              .position = {0, centres[3]},
                              .onPress = [&compare] { compare.NewId(); },
                              .kind = ui::ButtonKind::Secondary,
                              .width = 920,
                              .height = 120});
  Object& del = ui::Button(body, "DeleteButton",
                           {.label = std::string(scoretext::kDelete[kEn]),
                            .position = {0, centres[4]},
                            .onPress = [&compare] { compare.DeleteEverything(); },
                            .kind = ui::ButtonKind::Secondary,
                            .width = 920,
                            .height = 120});
  compare.settings = &settings;
  compare.service = service;
  compare.checkBox = &checkBox;
  compare.switchText = &switchText;
  compare.sentence = &sentence;
  compare.idText = &id;
  // For the two buttons the component gets the labels inside them, so it can reach their wording,
  // which starts out in English here.
  compare.newIdText = &ui::LabelOf(newId);
  compare.deleteText = &ui::LabelOf(del);
}

}  // namespace tav
