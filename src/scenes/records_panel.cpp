#include "scenes/records_panel.h"

#include "i18n/language.h"
#include "persistence/save_system.h"
#include "ui/widgets.h"
#include "settings/records_texts.h"

namespace tav {

int RecordsPanel::Language() const {
  return LanguageIndex(SaveSystem::LoadSettingData().language).value_or(kEn);
}

void RecordsPanel::Open() {
  namespace rt = recordstext;
  int lang = Language();
  title->SetText(std::string(rt::kTitle[lang]));
  info->SetText(std::string(rt::kInfo[lang]));
  download->SetText(std::string(rt::kDownload[lang]));
  upload->SetText(std::string(rt::kUpload[lang]));
  close->SetText(std::string(rt::kClose[lang]));
  modal->SetShown(true);
}

void RecordsPanel::Close() { modal->SetShown(false); }

void RecordsPanel::Download() {
  RecordTransfer* transfer = this->rt().services().records;
  if (!transfer) return;
  transfer->Download();
  if (Notice* notice = this->rt().services().notice) notice->Show(recordstext::kDownloaded[Language()]);
}

void RecordsPanel::Upload() {
  RecordTransfer* transfer = this->rt().services().records;
  if (!transfer) return;
  transfer->Upload([this](RecordTransfer::Result result) { Heard(result); });
}

void RecordsPanel::Heard(RecordTransfer::Result result) {
  namespace rt = recordstext;
  using R = RecordTransfer::Result;
  int lang = Language();  // a restored settings record may bring another language
  std::string_view text;
  switch (result) {
    case R::Restored: text = rt::kRestored[lang]; break;
    case R::TooLarge: text = rt::kTooLarge[lang]; break;
    case R::Foreign: text = rt::kForeign[lang]; break;
    case R::Damaged: text = rt::kDamaged[lang]; break;
    case R::Failed: text = rt::kFailed[lang]; break;
    case R::NotStored: text = rt::kNotStored[lang]; break;
  }
  if (Notice* notice = this->rt().services().notice) notice->Show(text);
  if (result == R::Restored) {
    // Every screen reads the restored records afresh.
    Close();
    this->rt().LoadScene(this->rt().activeSceneName());
  }
}

void AddRecordsPanel(Scene& scene, Object& page, Object& topBar) {
  if (!scene.rt().services().records) return;
  using namespace style;
  namespace rt = recordstext;
  RecordsPanel& panel = scene.Add<RecordsPanel>(page);

  Object& button = ui::Button(topBar, "RecordsButton", "", {440, 0}, [&panel] { panel.Open(); },
                              ui::ButtonKind::Icon, 120, 120);
  // A tray with an arrow into it: the records as a file.
  Object& arrow = ui::Picture(button, "Arrow", tav::Picture::Arrow, kOnSecondary, {44, 52}, {0, 10});
  arrow.rect.rotation = -90;
  ui::Picture(button, "Tray", tav::Picture::Solid, kOnSecondary, {56, 9}, {0, -28});

  Object& modal = ui::Modal(page, "RecordsModal", {920, 1000});
  Object& card = ui::CardOf(modal);
  Object& title = ui::Label(card, "Title", std::string(rt::kTitle[kEn]), kHeading, kText, {820, 110}, {0, 400},
                            Align::Center, true);
  Object& info = ui::Label(card, "Info", std::string(rt::kInfo[kEn]), kBody, kText, {820, 300}, {0, 190});
  Object& download = ui::Button(card, "DownloadButton", std::string(rt::kDownload[kEn]), {0, -80},
                                [&panel] { panel.Download(); }, ui::ButtonKind::Primary, 820, 140);
  Object& upload = ui::Button(card, "UploadButton", std::string(rt::kUpload[kEn]), {0, -240},
                              [&panel] { panel.Upload(); }, ui::ButtonKind::Secondary, 820, 130);
  Object& close = ui::Button(card, "CloseButton", std::string(rt::kClose[kEn]), {0, -380},
                             [&panel] { panel.Close(); }, ui::ButtonKind::Secondary, 820, 110);
  modal.SetShown(false);

  panel.modal = &modal;
  panel.title = &title;
  panel.info = &info;
  panel.download = &ui::LabelOf(download);
  panel.upload = &ui::LabelOf(upload);
  panel.close = &ui::LabelOf(close);
}

}  // namespace tav
