// The settings page's card for installing the game as an app: the last card of the page's list,
// shown only while the platform offers installing (a browser may offer it late, or take the
// offer back once the game is installed), and gone from the list's length while hidden.
#include <optional>
#include <string>

#include "common/profile.h"
#include "engine/runtime.h"
#include "i18n/language.h"
#include "scenes/settings_page.h"
#include "settings/install_texts.h"
#include "ui/style.h"
#include "ui/widgets.h"

namespace tav {
namespace {

using namespace style;

class InstallCard final : public Component {
 public:
  AppInstall* install = nullptr;
  SettingsUI* settings = nullptr;
  Object* card = nullptr;
  Object* shadow = nullptr;
  Object* column = nullptr;
  Object* text = nullptr;
  Object* button = nullptr;  // the button's label
  float room = 0;            // what the card takes of the column's length

  void Start() override { Show(install->Offered()); }

  void Update(float) override {
    const bool offered = install->Offered();
    if (offered != card->shownSelf()) Show(offered);
    const std::string now = settings->settingData.language ? *settings->settingData.language : std::string();
    if (offered && now != language_) Write();
  }

  void Install() {
    install->Install();
    Show(install->Offered());
  }

 private:
  void Show(bool offered) {
    if (offered == card->shownSelf()) {
      if (offered) Write();
      return;
    }
    card->SetShown(offered);
    shadow->SetShown(offered);
    column->rect.size.y += offered ? room : -room;
    if (offered) Write();
  }

  void Write() {
    language_ = settings->settingData.language ? *settings->settingData.language : std::string();
    std::optional<int> lang = LanguageIndex(language_);
    const int l = lang ? *lang : Profile::LanguageOrEnglish();
    text->SetText(std::string(installtext::kText[l]));
    button->SetText(std::string(installtext::kButton[l]));
  }

  std::string language_ = "-";
};

}  // namespace

void AddInstallCard(Scene& scene, SettingsUI& settings) {
  AppInstall* install = scene.rt().services().install;
  if (!install) return;
  Object& column = settings.view.cardColumn;
  const float before = column.rect.size.y;
  SettingsCard card = AddSettingsCard(settings, "InstallCard", installtext::kTitle, 320);
  Object& text = ui::Label(card.body, "InstallText",
                           {.text = std::string(installtext::kText[kEn]), .size = kBodyDense, .color = kTextMuted,
                            .box = {920, 150}, .position = {0, 85}, .align = Align::Left});
  // On the list, which stays shown while the card is hidden.
  InstallCard& component = scene.Add<InstallCard>(column);
  Object& button = ui::Button(card.body, "InstallButton",
                              {.label = std::string(installtext::kButton[kEn]), .position = {0, -90},
                               .onPress = [&component] { component.Install(); }, .width = 920, .height = 130});
  component.install = install;
  component.settings = &settings;
  component.card = &card.card;
  component.shadow = column.FindPath("InstallCardShadow");
  component.column = &column;
  component.text = &text;
  component.button = &ui::LabelOf(button);
  component.room = column.rect.size.y - before;
  // Hidden until the platform offers installing.
  card.card.SetShown(false);
  component.shadow->SetShown(false);
  column.rect.size.y = before;
}

}  // namespace tav
