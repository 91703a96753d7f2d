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

void AddCompareCard(Scene& scene, SettingsUI& settings) {
  ScoreService* service = ScoreService::Active();
  if (!service) return;
  constexpr float kBodyHeight = 700;
  SettingsCard card = AddSettingsCard(settings, "CompareCard", scoretext::kCompareTitle, kBodyHeight);
  Object& body = card.body;
  CompareSettings& compare = scene.Add<CompareSettings>(card.card);
  Object& switchText = ui::Label(body, "SwitchText",
                                 {.text = std::string(scoretext::kCompareSwitch[kEn]),
                                  .box = {760, 120},
                                  .position = {-80, 290},
                                  .align = Align::Left});
  Object& box = ui::Picture(body, "CompareBox",
                            {.picture = Picture::RoundedRect, .color = kSecondary, .size = {112, 112}, .position = {404, 290}});
  box.image->cornerRadius = 24;
  Object& checkBox = ui::Picture(body, "CompareButton",
                                 {.picture = Picture::CheckBox, .color = kPrimary, .size = {112, 112}, .position = {404, 290}});
  checkBox.control.emplace();
  checkBox.control->onPress = [&compare] { compare.Toggle(); };
  Object& sentence = ui::Label(body, "WhatIsSent",
                               {.size = kBodyDense, .color = kTextMuted, .box = {920, 220}, .position = {0, 110}, .align = Align::Left});
  Object& id = ui::Label(body, "InstallId", {.size = kCaption, .color = kTextMuted, .box = {920, 60}, .position = {0, -30}, .align = Align::Left});
  Object& newId = ui::Button(body, "NewIdButton",
                             {.label = std::string(scoretext::kNewId[kEn]),
                              .position = {0, -150},
                              .onPress = [&compare] { compare.NewId(); },
                              .kind = ui::ButtonKind::Secondary,
                              .width = 920,
                              .height = 120});
  Object& del = ui::Button(body, "DeleteButton",
                           {.label = std::string(scoretext::kDelete[kEn]),
                            .position = {0, -290},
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
  compare.newIdText = &ui::LabelOf(newId);
  compare.deleteText = &ui::LabelOf(del);
}

}  // namespace tav
