/*
 * Builds the settings page's dialog for saving the records and reading them back, and runs it.
 * AddRecordsPanel creates the objects once, with English text, and gives their pointers to the
 * panel; Open then writes each text in the current language before the modal is shown. Both
 * transfers go through the runtime's RecordTransfer service, which is looked up again at each use,
 * and their outcome is told through the Notice service when there is one. An upload answers later
 * through a callback into Heard, where a successful restore closes the dialog and loads the active
 * scene again.
 */
#include "scenes/records_panel.h"

#include "i18n/language.h"
#include "persistence/save_system.h"
#include "ui/widgets.h"
#include "settings/records_texts.h"
#include "common/profile.h"
#include "engine/runtime.h"

#include <optional>

namespace tav {

// Asked of the profile at each use and not kept, since the language can change while the panel
// exists. The result indexes the text tables directly.
int RecordsPanel::Language() const {
  return Profile::LanguageOrEnglish();
}

void RecordsPanel::Open() {
  namespace rt = recordstext;
  int lang = Language();
  title->SetText(std::string(rt::kTitle[lang]));
  info->SetText(std::string(rt::kInfo[lang]));
  // Where the platform can tell: kept for good, or the download as the way to keep them.
  std::optional<bool> forGood;
  // The alias rt hides the member function rt(), hence this->rt(). forGood stays empty without the
  // service or when the platform cannot tell, and the line is then hidden; otherwise its value
  // picks both the wording and the colour.
  if (RecordTransfer* transfer = this->rt().services().records) forGood = transfer->KeptForGood();
  kept->SetShown(forGood.has_value());
  if (forGood) {
    kept->SetText(std::string(*forGood ? rt::kKeptForGood[lang] : rt::kMayBeCleared[lang]));
    kept->text->color = *forGood ? style::kSuccessText : style::kTextMuted;
  }
  download->SetText(std::string(rt::kDownload[lang]));
  upload->SetText(std::string(rt::kUpload[lang]));
  close->SetText(std::string(rt::kClose[lang]));
  modal->SetShown(true);
}

void RecordsPanel::Close() { modal->SetShown(false); }

// Without the service this returns before the notice, so no download is announced that was not
// started.
void RecordsPanel::Download() {
  RecordTransfer* transfer = this->rt().services().records;
  if (!transfer) return;
  transfer->Download();
  if (Notice* notice = this->rt().services().notice) notice->Show(recordstext::kDownloaded[Language()]);
}

void RecordsPanel::Upload() {
  RecordTransfer* transfer = this->rt().services().records;
  if (!transfer) return;
  // The callback holds a plain pointer to this panel, so the panel must still exist when the
  // result arrives.
  transfer->Upload([this](RecordTransfer::Result result) { Heard(result); });
}

void RecordsPanel::Heard(RecordTransfer::Result result) {
  namespace rt = recordstext;
  using R = RecordTransfer::Result;
  int lang = Language();  // a restored settings record may bring another language
  std::string_view text;
  // There is no default case: a Result value without a case here would leave the text empty.
  switch (result) {
    case R::Restored: text = rt::kRestored[lang]; break;
    case R::TooLarge: text = rt::kTooLarge[lang]; break;
    case R::Foreign: text = rt::kForeign[lang]; break;
    case R::Damaged: text = rt::kDamaged[lang]; break;
    case R::Failed: text = rt::kFailed[lang]; break;
    case R::NotStored: text = rt::kNotStored[lang]; break;
  }
  if (Notice* notice = this->rt().services().notice) notice->Show(text);
  // Any other result leaves the dialog open, so the player can try another file.
  if (result == R::Restored) {
    // Every screen reads the restored records afresh.
    Close();
    // This stays the last step, because the panel itself belongs to the scene that is loaded
    // again.
    this->rt().LoadScene(this->rt().activeSceneName());
  }
}

void AddRecordsPanel(Scene& scene, Object& page, Object& topBar) {
  if (!scene.rt().services().records) return;
  using namespace style;
  namespace rt = recordstext;
  // Created before the controls, because their press handlers capture a reference to it. Its
  // object pointers are filled in at the end, when all the objects exist.
  RecordsPanel& panel = scene.Add<RecordsPanel>(page);

  Object& button = ui::Button(topBar, "RecordsButton",
                              {.position = {440, 0}, .onPress = [&panel] { panel.Open(); },
                               .kind = ui::ButtonKind::Icon, .width = 120, .height = 120});
  // A tray with an arrow into it: the records as a file.
  Object& arrow = ui::Picture(button, "Arrow",
                              {.picture = tav::Picture::Arrow, .color = kOnSecondary, .size = {44, 52}, .position = {0, 10}});
  // The quarter turn points the arrow down at the tray, which lies lower, at y -28 against the
  // arrow's 10.
  arrow.rect.rotation = -90;
  ui::Picture(button, "Tray", {.picture = tav::Picture::Solid, .color = kOnSecondary, .size = {56, 9}, .position = {0, -28}});

  Object& modal = ui::Modal(page, "RecordsModal", {.card = {920, 1180}});
  Object& card = ui::CardOf(modal);
  Object& title = ui::Label(card, "Title",
                            {.text = std::string(rt::kTitle[kEn]), .size = kHeading, .box = {820, 110},
                             .position = {0, 490}, .bold = true});
  Object& info = ui::Label(card, "Info", {.text = std::string(rt::kInfo[kEn]), .box = {820, 300}, .position = {0, 280}});
  Object& kept = ui::Label(card, "KeptForGood",
                           {.text = std::string(rt::kMayBeCleared[kEn]), .size = kCaption, .color = kTextMuted,
                            .box = {820, 170}, .position = {0, 50}});
  Object& download = ui::Button(card, "DownloadButton",
                                {.label = std::string(rt::kDownload[kEn]), .position = {0, -130},
                                 .onPress = [&panel] { panel.Download(); }, .width = 820, .height = 140});
  Object& upload = ui::Button(card, "UploadButton",
                              {.label = std::string(rt::kUpload[kEn]), .position = {0, -290},
                               .onPress = [&panel] { panel.Upload(); }, .kind = ui::ButtonKind::Secondary,
                               .width = 820, .height = 130});
  Object& close = ui::Button(card, "CloseButton",
                             {.label = std::string(rt::kClose[kEn]), .position = {0, -440},
                              .onPress = [&panel] { panel.Close(); }, .kind = ui::ButtonKind::Secondary,
                              .width = 820, .height = 110});
  // From the top down, each as tall as its text needs (taller with large text).
  ui::Stack(modal, {{{&title}}, {{&info}, 5}, {{&kept}, 5}, {{&download}, 25}, {{&upload}, 25}, {{&close}, 20}}, 55);
  modal.SetShown(false);

  panel.modal = &modal;
  panel.title = &title;
  panel.info = &info;
  panel.kept = &kept;
  // Open replaces texts with SetText, so for the three buttons the panel keeps the label inside
  // and not the button object.
  panel.download = &ui::LabelOf(download);
  panel.upload = &ui::LabelOf(upload);
  panel.close = &ui::LabelOf(close);
}

}  // namespace tav
