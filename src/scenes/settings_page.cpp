/*
 * Builds the settings page as a tree of objects and ties its controls to one SettingsUI.
 * FillSettingsPage does the main work: it builds each piece, hands their references to a
 * SettingsUI through a SettingsView, then binds the controls to that SettingsUI and leaves the
 * page hidden. The pieces must come first because the view refers to them, and the handlers come
 * last because they capture the SettingsUI. AddSettingsPage and BuildSettingsPage wrap this for a
 * new page and for the menu's own page, then append the same further cards. AddSettingsCard is how
 * a later card joins the scrolling column and the list of headings that follow the language.
 */
#include "scenes/settings_page.h"

#include <algorithm>
#include <string>

#include "common/build_settings.h"
#include "i18n/language.h"
#include "menu/menu.h"
#include "scenes/records_panel.h"
#include "scenes/scenes.h"
#include "settings/settings_texts.h"
#include "ui/widgets.h"

namespace tav {
namespace {

using namespace style;

// Rows are 80 units narrower than their card, which leaves 40 on each side. The body made by
// AddSettingsCard has the row width too, so added cards line up with the built-in ones.
constexpr float kCardWidth = 1000;
constexpr float kRowWidth = 920;
constexpr float kSliderWidth = 820;

// Sets fill and label colour together, so that the text keeps the colour meant for its background.
// The non-primary case matters as much as the primary one: it takes the highlight off a language
// that was chosen before.
void SetButtonLook(Object& button, bool primary) {
  button.image->color = primary ? kPrimary : kSecondary;
  ui::LabelOf(button).text->color = primary ? kOnPrimary : kOnSecondary;
}

}  // namespace

// The page object is made here and filled next. FillSettingsPage has to run before the three
// cards, because they attach to the SettingsUI it returns. The order of the calls is the order in
// the list, and the install card stays last.
SettingsUI& AddSettingsPage(Scene& scene, Object& parent, std::function<void()> onClose) {
  Object& page = ui::Fill(parent, "SettingsPage");
  SettingsUI& settings = FillSettingsPage(scene, page, std::move(onClose));
  AddAccessibilityCard(scene, settings, page);
  AddCompareCard(scene, settings);
  AddInstallCard(scene, settings);
  return settings;
}

// Fills a page that already exists, and connects both directions: the back control calls the menu,
// and the menu gets a function that opens the page. Both lambdas hold references, so the menu and
// the SettingsUI must live as long as these handlers can be called.
void BuildSettingsPage(Scene& scene, Menu& menu, Object& page) {
  SettingsUI& settings = FillSettingsPage(scene, page, [&menu] { menu.CloseSettingsPage(); });
  AddAccessibilityCard(scene, settings, page);
  AddCompareCard(scene, settings);
  AddInstallCard(scene, settings);
  // The page opens at its top, wherever it was left.
  menu.openSettings = [&settings] {
    // The column came from ui::ScrollColumn, and the scroll state sits on its parent, not on the
    // column itself. A change to that nesting has to be followed here.
    settings.view.cardColumn.parent()->scroll->offset = 0;
    settings.StartPage();
  };
}

// The card's height is worked out once, here, while its heading may later change to another
// language. The room is therefore taken from the longest translation and not from the one shown
// now. The callers put their controls into the returned body, which starts out empty.
SettingsCard AddSettingsCard(SettingsUI& settings, std::string name, const Localized& title, float bodyHeight) {
  // With large text a long heading (more than about 26 letters) takes a second line.
  std::size_t longest = 0;
  // Counts letters and not bytes, since the texts are UTF-8 and accented letters take two bytes or
  // more. In "é" (0xC3 0xA9) the first byte masks to 0xC0 and counts, the second masks to 0x80 and
  // does not. "Réaction" is thus 8 letters long although it has 9 bytes.
  for (std::string_view t : title.text)
    longest = std::max(longest, static_cast<std::size_t>(std::count_if(t.begin(), t.end(), [](char c) {
                         return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // a letter's first byte
                       })));
  // Both conditions are needed for the second line: a title of 26 letters stays at 90 units even
  // with large text, one of 27 gets 120, and at normal text size the length makes no difference.
  const bool twoLines = ui::LargeText(settings.view.cardColumn) && longest > 26;
  const float kTitleHeight = twoLines ? 120 : 90;
  const float titleHeight = ui::TextRoom(settings.view.cardColumn, kTitleHeight);
  // From top to bottom: padding, heading, gap, body, padding. The positions below are measured
  // from the card's centre with y going up, so they depend on this sum; a part added here must be
  // added to them as well.
  const float height = kSpaceM + titleHeight + kSpaceS + bodyHeight + kSpaceM;
  Object& card = ui::ColumnCard(settings.view.cardColumn, std::move(name), {kCardWidth, height});
  Object& heading = ui::Label(card, "Title",
                              {.text = std::string(title[kEn]),
                               .box = {kRowWidth, kTitleHeight},
                               .position = {0, height / 2 - kSpaceM - titleHeight / 2},
                               .align = Align::Left});
  // The body sits kSpaceM above the card's lower edge and the heading kSpaceM below the upper one.
  // What remains between the two is exactly kSpaceS.
  Object& body = ui::Box(card, "Body", {.size = {kRowWidth, bodyHeight}, .position = {0, kSpaceM - height / 2 + bodyHeight / 2}});
  // The pair has to be in the list before CheckLanguage is called, so that the call can reach this
  // heading too. Until then the heading has the English text it was built with.
  settings.cardTexts.push_back({heading, title});
  // A card added after the page has started shows its heading in the page's language at once.
  if (settings.started()) settings.CheckLanguage();
  return {card, heading, body};
}

namespace {

namespace st = settingstext;

// The page's pieces, each built by a function of its own and handed back as references; the
// controls are bound to the page's SettingsUI once it is made from them.
struct RepetitionsCard {
  // These structs hold plain references and own nothing. They are locals of FillSettingsPage and
  // end with it, while the objects they refer to stay in the page's tree.
  Object& text;
  Object& value;
  Object& minus;
  Object& plus;
};

// Both the card and the check mark are handed back because each has a control of its own that
// needs a handler.
struct CountdownCard {
  Object& card;  // the whole row is the switch
  Object& text;
  Object& checkBox;
};

// The text is the card's label; the caption is the line inside the button that names the chosen
// language.
struct LanguageCard {
  Object& text;
  Object& dropdown;
  Object& caption;
};

struct AdFrequencyCard {
  Object& text;
  Object& value;
  Object& slider;
  Object& always;
  Object& never;
};

// These are the buttons themselves, which take the handlers. The SettingsView receives their
// labels instead, through ui::LabelOf, because those carry the words to translate.
struct Actions {
  Object& rate;
  Object& share;
  Object& contact;
};

struct AdConscienceDialog {
  Object& modal;
  Object& text;
  Object& support;
  Object& switchOff;
};

// Top bar: back control and heading. Returns the heading.
Object& BuildSettingsTopBar(Object& top, const std::function<void()>& onClose) {
  // The button spans -500 to -380 and the heading's box -350 to 350, so the two do not touch. The
  // same space at the right end stays free for what AddRecordsPanel puts there.
  Object& back = ui::Button(
      top, "SettingsBackButton",
      {.position = {-440, 0}, .onPress = onClose, .kind = ui::ButtonKind::Icon, .width = 120, .height = 120});
  back.control->keys = {"Escape"};
  ui::Picture(back, "Icon", {.picture = Picture::Back, .color = kOnSecondary, .size = {64, 64}});
  return ui::Label(top, "SettingsTitle",
                   {.text = std::string(st::kTitle[kEn]), .size = kHeading, .box = {700, 110}, .bold = true});
}

// Repetitions: label, then minus, the number and plus.
RepetitionsCard BuildRepetitionsCard(Object& column) {
  Object& repCard = ui::ColumnCard(column, "RepetitionsCard", {kCardWidth, 300});
  Object& repText =
      ui::Label(repCard, "RepetitionText",
                {.text = std::string(st::kRepetitions[kEn]), .box = {kRowWidth, 115}, .position = {0, 80}});
  // The row is symmetrical: minus spans -295 to -165, the number's box -110 to 110, and plus 165
  // to 295. The gaps of 55 units keep a wide number clear of the buttons.
  Object& minus = ui::Button(
      repCard, "RepetitionsMinusButton",
      {.label = "\u2212", .position = {-230, -62}, .kind = ui::ButtonKind::Icon, .width = 130, .height = 130});
  Object& repValue = ui::Label(repCard, "Repetitions",
                               {.text = "5", .size = kTitle, .box = {220, 120}, .position = {0, -62}, .bold = true});
  Object& plus = ui::Button(
      repCard, "RepetitionsPlusButton",
      {.label = "+", .position = {230, -62}, .kind = ui::ButtonKind::Icon, .width = 130, .height = 130});
  return {repText, repValue, minus, plus};
}

// Countdown: label and check box; the whole row is the switch, so a tap on its label counts as
// well as one on the box.
CountdownCard BuildCountdownCard(Object& column) {
  Object& cdCard = ui::ColumnCard(column, "CountdownCard", {kCardWidth, 170});
  Object& cdText = ui::Label(
      cdCard, "CountdownText",
      {.text = std::string(st::kCountdown[kEn]), .box = {760, 120}, .position = {-90, 0}, .align = Align::Left});
  // The square is a picture separate from the mark and lies under it at the same place. Only the
  // mark's image goes into the SettingsView, so the square is not affected by what is done to the
  // mark.
  Object& box =
      ui::Picture(cdCard, "CountdownBox",
                  {.picture = Picture::RoundedRect, .color = kSecondary, .size = {112, 112}, .position = {400, 0}});
  box.image->cornerRadius = 24;
  Object& checkBox =
      ui::Picture(cdCard, "CountdownButton",
                  {.picture = Picture::CheckMark, .color = kPrimary, .size = {112, 112}, .position = {400, 0}});
  // Both controls must exist before BindControls runs, as it writes their onPress without checking
  // for them.
  checkBox.control.emplace();
  cdCard.control.emplace();
  return {cdCard, cdText, checkBox};
}

// Language: label, and a button that shows the chosen language and opens the list.
LanguageCard BuildLanguageCard(Object& column) {
  Object& langCard = ui::ColumnCard(column, "LanguageCard", {kCardWidth, 290});
  Object& langText = ui::Label(langCard, "LanguageText",
                               {.text = std::string(st::kLanguage[kEn]), .box = {kRowWidth, 90}, .position = {0, 80}});
  Object& dropdown = ui::Picture(
      langCard, "LanguageDropdown",
      {.picture = Picture::RoundedRect, .color = kSurfaceAlt, .size = {kRowWidth, 130}, .position = {0, -55}});
  dropdown.image->cornerRadius = 65;
  dropdown.dropdown.emplace();
  // The options keep the order of kLanguageNames, so an option's index is the language's index.
  // BuildLanguageList relies on this when it passes its loop index to SetValue.
  for (std::string_view name : kLanguageNames) dropdown.dropdown->options.emplace_back(name);
  Object& caption = ui::Label(dropdown, "Label",
                              {.text = std::string(kLanguageNames[kEn]),
                               .size = kLabel,
                               .box = {740, 110},
                               .position = {-50, 0},
                               .align = Align::Left,
                               .bold = true});
  Object& chevron =
      ui::Picture(dropdown, "Chevron",
                  {.picture = Picture::Triangle, .color = kOnSecondary, .size = {44, 34}, .position = {390, 0}});
  chevron.rect.rotation = 180;
  return {langText, dropdown, caption};
}

// Advert frequency: label, slider from 1 (always) to 9 (never), and the two end labels.
AdFrequencyCard BuildAdFrequencyCard(Object& column) {
  // With large text the name takes the card's width, and the value stands between the slider's
  // ends under it.
  const bool large = ui::LargeText(column);
  // The layout is chosen once, when the page is built. In the large one the name spans 83 to 173,
  // the slider -62 to 48 and the bottom row lies around -128, all within the 224 units on either
  // side of the centre.
  Object& adCard = ui::ColumnCard(column, "AdFrequencyCard", {kCardWidth, large ? 448.0f : 330.0f});
  Object& adText = ui::Label(adCard, "AdFrequency",
                             {.text = std::string(st::kAdFrequency[kEn]),
                              .box = large ? Vec2{920, 90} : Vec2{760, 90},
                              .position = large ? Vec2{0, 128} : Vec2{-80, 105},
                              .align = Align::Left});
  Object& adValue = ui::Label(adCard, "AdFrequencyValue",
                              {.text = "5",
                               .size = kHeading,
                               .color = kPrimary,
                               .box = {300, 90},
                               .position = large ? Vec2{0, -128} : Vec2{310, 105},
                               .align = large ? Align::Center : Align::Right,
                               .bold = true});
  // The back-end draws the track, the filled part and the knob.
  Object& slider = ui::Box(adCard, "AdFrequencySlider",
                           {.size = {kSliderWidth + 2 * kSpaceM, 110}, .position = {0, large ? -7.0f : 0.0f}});
  // The range is set before the value, and 5 is the middle of 1 to 9. No handler is bound yet at
  // this point, so setting the value here does not reach SettingsUI.
  slider.slider.emplace();
  slider.slider->minValue = 1;
  slider.slider->maxValue = 9;
  slider.slider->wholeNumbers = true;
  slider.slider->value = 5;
  const float ends = large ? -128 : -110;
  // In the large layout the bottom row holds three boxes of 300: this one from -460 to -160, the
  // value from -150 to 150, and "never" from 160 to 460. In the normal layout the value is in the
  // top row, so the two end labels can be 440 wide with 40 between them.
  Object& always = ui::Label(adCard, "Always",
                             {.text = std::string(st::kAlways[kEn]),
                              .size = kCaption,
                              .color = kTextMuted,
                              .box = {large ? 300.0f : 440.0f, 70},
                              .position = {large ? -310.0f : -240.0f, ends},
                              .align = Align::Left});
  Object& never = ui::Label(adCard, "Never",
                            {.text = std::string(st::kNever[kEn]),
                             .size = kCaption,
                             .color = kTextMuted,
                             .box = {large ? 300.0f : 440.0f, 70},
                             .position = {large ? 310.0f : 240.0f, ends},
                             .align = Align::Right});
  return {adText, adValue, slider, always, never};
}

// The three actions, one under the other.
Actions BuildActions(Object& column) {
  constexpr float kActionHeight = 140, kActionGap = 25;
  // The group is 3 * 140 + 2 * 25 = 470 high. The first button's centre at 165 puts its upper edge
  // at 235, the group's top; the share button gives no position and stands in the middle, and the
  // contact button mirrors the first.
  Object& group = ui::ColumnBox(column, "Actions", {900, 3 * kActionHeight + 2 * kActionGap});
  Object& rate = ui::Button(group, "RatingButton",
                            {.label = std::string(st::kRating[kEn]),
                             .position = {0, kActionHeight + kActionGap},
                             .width = 900,
                             .height = kActionHeight});
  Object& shareBtn = ui::Button(group, "ShareButton",
                                {.label = std::string(st::kShare[kEn]),
                                 .kind = ui::ButtonKind::Secondary,
                                 .width = 900,
                                 .height = kActionHeight});
  Object& contactBtn = ui::Button(group, "ContactButton",
                                  {.label = std::string(st::kContact[kEn]),
                                   .position = {0, -(kActionHeight + kActionGap)},
                                   .kind = ui::ButtonKind::Secondary,
                                   .width = 900,
                                   .height = kActionHeight});
  return {rate, shareBtn, contactBtn};
}

// The language list: the ten languages by their own names; the chosen one stands out. The
// dropdown opens it.
void BuildLanguageList(Object& page, Object& dropdown) {
  Object& list = ui::Modal(page, "LanguageList", {.card = {920, 1520}});
  list.control.emplace();  // a tap beside the list closes it, and so does Escape
  list.control->onPress = [&list] { list.SetShown(false); };
  list.control->keys = {"Escape"};
  Object& listCard = ui::CardOf(list);
  std::vector<Object*> options;
  for (int i = 0; i < kLanguageCount; ++i) {
    // The buttons are 140 apart and 116 high, which leaves 24 between them. With ten languages the
    // centres run from 630 down to -630, so the column is centred in the card of 1520 with 72 free
    // above and below. Another language would need a taller card or a smaller step.
    Object& option = ui::Button(listCard, "LanguageOption" + std::to_string(i),
                                {.label = std::string(kLanguageNames[i]),
                                 .position = {0, 630.0f - 140.0f * static_cast<float>(i)},
                                 .onPress =
                                     [&dropdown, &list, i] {
                                       // The list is hidden first, so it is already closed when
                                       // the change handler runs.
                                       list.SetShown(false);
                                       dropdown.dropdown->SetValue(i);  // reports the change, which stores the language
                                     },
                                 .kind = ui::ButtonKind::Secondary,
                                 .width = 820,
                                 .height = 116});
    options.push_back(&option);
  }
  list.SetShown(false);
  dropdown.control.emplace();
  // The vector is captured by value because it is a local of this function and would be gone by
  // the first press. Its pointers, like the two references, need the buttons to stay in the page.
  dropdown.control->onPress = [&list, &dropdown, options] {
    // The colours are set anew at each opening, from the dropdown's current value. The highlight
    // is therefore right even if the value was changed by something other than this list.
    for (int i = 0; i < kLanguageCount; ++i) SetButtonLook(*options[i], i == dropdown.dropdown->value);
    list.SetShown(true);
  };
}

// The dialog at "never": keep a few adverts (frequency 8) or switch them off anyway.
AdConscienceDialog BuildAdConscienceDialog(Object& page) {
  // With large text the plea takes more lines (up to 900 units), and the card grows by as much.
  struct Layout {
    float card, heart, textBox, text, support, switchOff;
  };
  // The large text's 900 units, centred on 72, reach from 522 down to -378. That fits under the
  // heart, which ends at 542, and meets the support button's upper edge at -377. The six numbers
  // belong together: changing one moves a gap that the others were set for.
  const Layout l = ui::LargeText(page) ? Layout{1415, 597, 720, 72, -447, -622} : Layout{1120, 450, 600, 70, -325, -475};
  Object& modal = ui::Modal(page, "AdConscienceModal", {.card = {920, l.card}});
  Object& modalCard = ui::CardOf(modal);
  ui::Picture(modalCard, "Heart",
              {.picture = Picture::Heart, .color = kDanger, .size = {110, 110}, .position = {0, l.heart}});
  Object& modalText = ui::Label(modalCard, "AdConscienceText",
                                {.text = std::string(st::kAdConscience[kEn]), .box = {820, l.textBox}, .position = {0, l.text}});
  Object& support = ui::Button(modalCard, "SupportDeveloperButton",
                               {.label = std::string(st::kSupportDeveloper[kEn]),
                                .position = {0, l.support},
                                .width = 820,
                                .height = 140});
  Object& switchOff = ui::Button(modalCard, "SwitchOffAnywayButton",
                                 {.label = std::string(st::kSwitchOffAnyway[kEn]),
                                  .position = {0, l.switchOff},
                                  .kind = ui::ButtonKind::Secondary,
                                  .width = 820,
                                  .height = 130});
  modal.SetShown(false);
  return {modal, modalText, support, switchOff};
}

// What each control of the page does.
void BindControls(SettingsUI& settings, const RepetitionsCard& rep, const CountdownCard& cd, const LanguageCard& lang,
                  const AdFrequencyCard& ad, const Actions& actions, const AdConscienceDialog& dialog) {
  // The structs are const here, but that does not extend to the objects behind their references,
  // so handlers can still be set. Each handler captures the SettingsUI by reference and must not
  // outlive it. The dropdown and the slider pass their new value along, which is dropped:
  // SettingsUI was given the same two components in its view.
  rep.minus.control->onPress = [&settings] { settings.ChangeRepetitions(-1); };
  rep.plus.control->onPress = [&settings] { settings.ChangeRepetitions(1); };
  cd.checkBox.control->onPress = [&settings] { settings.ChangeCountdown(); };
  cd.card.control->onPress = [&settings] { settings.ChangeCountdown(); };
  lang.dropdown.dropdown->onValueChanged = [&settings](int) { settings.ChangeLanguage(); };
  ad.slider.slider->onValueChanged = [&settings](float) { settings.ChangeAdFrequency(); };
  actions.rate.control->onPress = [&settings] { settings.Rate(); };
  actions.share.control->onPress = [&settings] { settings.ShareText(); };
  actions.contact.control->onPress = [&settings] { settings.SendEmail(); };
  dialog.support.control->onPress = [&settings] { settings.CloseAdConscienceModalWithSettingAdFrequencyTo8(); };
  dialog.switchOff.control->onPress = [&settings] { settings.CloseAdConscienceModal(); };
}

}  // namespace

SettingsUI& FillSettingsPage(Scene& scene, Object& page, std::function<void()> onClose) {
  page.SetColor(kBackground);
  page.catchesPresses = true;
  page.roomForLargeText = true;
  // An empty std::function throws when it is called, so the default is put in before the back
  // button copies onClose.
  if (!onClose) onClose = [&page] { page.SetShown(false); };
  // The cards scroll under the top bar, in one column that later cards join at the end.
  Object& column = ui::ScrollColumn(ui::BelowTopBar(page, "SettingsList"));
  Object& top = ui::TopBar(page, "SettingsTopBar");
  Object& title = BuildSettingsTopBar(top, onClose);
  const RepetitionsCard rep = BuildRepetitionsCard(column);
  const CountdownCard cd = BuildCountdownCard(column);
  const LanguageCard lang = BuildLanguageCard(column);
  const AdFrequencyCard ad = BuildAdFrequencyCard(column);
  const Actions actions = BuildActions(column);
  BuildLanguageList(page, lang.dropdown);
  const AdConscienceDialog dialog = BuildAdConscienceDialog(page);
  // The view takes whole objects for some entries and only a component for others, such as the
  // check mark's image, the dropdown and the slider. Those components must already exist here,
  // since they are dereferenced without a check.
  SettingsUI& settings = scene.Add<SettingsUI>(page, SettingsView{.title = title,
                                                                  .repetitionText = rep.text,
                                                                  .repetitions = rep.value,
                                                                  .countdownText = cd.text,
                                                                  .countdownBtn = *cd.checkBox.image,
                                                                  .languageText = lang.text,
                                                                  .languageDropdown = *lang.dropdown.dropdown,
                                                                  .languageCaption = lang.caption,
                                                                  .adFrequencySlider = *ad.slider.slider,
                                                                  .adFrequency = ad.text,
                                                                  .adFrequencyValue = ad.value,
                                                                  .always = ad.always,
                                                                  .never = ad.never,
                                                                  .rating = ui::LabelOf(actions.rate),
                                                                  .share = ui::LabelOf(actions.share),
                                                                  .contact = ui::LabelOf(actions.contact),
                                                                  .adConscienceModal = dialog.modal,
                                                                  .adConscienceText = dialog.text,
                                                                  .switchOffAnywayText = ui::LabelOf(dialog.switchOff),
                                                                  .supportDeveloperText = ui::LabelOf(dialog.support),
                                                                  .cardColumn = column});
  settings.googleGameId = std::string(build::kStoreId);
  // The address stops at "id=", so it is complete only with the store id after it, which is kept
  // separately in googleGameId.
  settings.googleGameURL = "https://" + std::string(build::kStoreWebHost) + "/store/apps/details?id=";
  settings.contactEmail = std::string(build::kContactEmail);
  BindControls(settings, rep, cd, lang, ad, actions, dialog);
  // Where the platform hands the records over as a file, the top bar's other end opens a dialog
  // for that (over everything else on the page).
  AddRecordsPanel(scene, page, top);
  page.SetShown(false);
  return settings;
}

}  // namespace tav
