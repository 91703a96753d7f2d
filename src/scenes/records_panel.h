#pragma once
// The records panel of the settings page, where the platform can hand the records over as a file
// (a browser page): a control in the page's top bar opens a dialog to download the records or to
// restore them from a file. Where the platform cannot, the page has neither.

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/services.h"

namespace tav {

class RecordsPanel final : public Component {
 public:
  // Set in the scene.
  Object* modal = nullptr;
  Object* title = nullptr;
  Object* info = nullptr;
  Object* kept = nullptr;  // whether the records are kept for good
  Object* download = nullptr;  // the buttons' labels
  Object* upload = nullptr;
  Object* close = nullptr;

  // Shows the dialog in the player's language.
  void Open();
  void Close();
  void Download();
  void Upload();

 private:
  int Language() const;
  void Heard(RecordTransfer::Result result);
};

// Adds the control to `topBar` and the dialog to `page` when the Runtime has a RecordTransfer.
void AddRecordsPanel(Scene& scene, Object& page, Object& topBar);

}  // namespace tav
