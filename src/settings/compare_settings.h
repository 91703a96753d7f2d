#pragma once
// The settings page's card "Compare with other players": the switch (off by default), the one
// sentence of what is sent, the install id, a new id, and asking the service to delete
// everything of this id. Built only where a score service is configured.

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace tav {

class SettingsUI;
class ScoreService;

class CompareSettings : public Component {
 public:
  // Set in the scene.
  SettingsUI* settings = nullptr;
  ScoreService* service = nullptr;
  Object* checkBox = nullptr;
  Object* switchText = nullptr;
  Object* sentence = nullptr;
  Object* idText = nullptr;
  Object* newIdText = nullptr;
  Object* deleteText = nullptr;

  void Start() override;
  void Update(float dt) override;
  void ListBindings(Bindings& b) const override;

  void Toggle();
  void NewId();
  void DeleteEverything();
  // Writes the card's texts in the page's language.
  void Refresh();

 private:
  std::string shownLanguage_;
};

}  // namespace tav
