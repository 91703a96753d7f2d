#pragma once
// The two odd field levels: among equal fields exactly one differs, and the player taps it as
// fast as possible. In DifferentColor it has a slightly different shade; in Undyed it is the one
// field of nine that never flashes red.

#include <array>
#include <vector>

#include "i18n/language.h"
#include "levelflow/level_script.h"

namespace tav {

// A colour channel given as an 8-bit value.
constexpr float Channel8(int v) { return static_cast<float>(v) / 255; }

// Sixteen boxes of one base colour, one of them in the pair's odd shade.
class DifferentColor : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("DifferentColor");
  static constexpr int kBoxCount = 16;
  // The base colours and, at the same index, the odd shade that belongs to each.
  static constexpr std::array<Color, 6> kBaseColors = {{{1, 0, 0, 1},
                                                        {0, 1, 0, 1},
                                                        {0, 0, 1, 1},
                                                        {0, 1, 1, 1},
                                                        {0.39f, 0, 1, 1},
                                                        {1, 0, 0.69f, 1}}};
  static constexpr std::array<Color, 6> kOddShades = {{{1, 0.3f, 0, 1},
                                                       {0, 1, 0.45f, 1},
                                                       {0, 0.3f, 1, 1},
                                                       {0, 0.8f, 1, 1},
                                                       {0.5f, 0, 1, 1},
                                                       {1, 0, 0.88f, 1}}};
  // The pairs with the colour assist: each odd shade differs from its base by about as much as
  // the pair above does for normal colour vision, but mostly in lightness, so that the
  // difference stays for protan, deutan and tritan vision alike.
  static constexpr std::array<Color, 6> kAssistBaseColors = {{{Channel8(204), 0, 0, 1},
                                                              {0, 1, 0, 1},
                                                              {0, 0, 1, 1},
                                                              {0, 1, 1, 1},
                                                              {Channel8(99), 0, 1, 1},
                                                              {1, 0, Channel8(176), 1}}};
  static constexpr std::array<Color, 6> kAssistOddShades = {{{Channel8(225), Channel8(55), Channel8(20), 1},
                                                             {Channel8(40), Channel8(220), 0, 1},
                                                             {Channel8(35), Channel8(15), Channel8(160), 1},
                                                             {Channel8(60), Channel8(165), Channel8(160), 1},
                                                             {Channel8(100), Channel8(25), Channel8(220), 1},
                                                             {Channel8(245), Channel8(80), Channel8(215), 1}}};
  explicit DifferentColor(const Elements<kBoxCount>& boxes);

  const Elements<kBoxCount> colorBtns;  // set in the scene; the press of box i calls ButtonClick(i)
  bool colourAssist = false;            // set in the scene: the assisted pairs are played
  std::vector<Color> colors;           // built when the scene starts
  std::vector<Color> differentColors;  // built when the scene starts
  int differentColorIndex = 0;

  void StartNewLevel() override;
  void NewLevel();
  void ButtonClick(int id);
  bool colourAssisted() const override { return colourAssist; }

 protected:
  void OnStart() override;
};

// Nine fields at rest; eight of them flash red for 0.1 s, each at its own moment from 1.00 to
// 4.99 s into the round. After the last flash the player taps the field that never flashed; the
// time counts from the end of the last flash.
class Undyed : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("Undyed");
  static constexpr int kFieldCount = 9;
  static constexpr float kFlashSeconds = 0.1f;
  static constexpr Color kFlash{1, 0, 0, 1};
  static constexpr Color kRest{0.9f, 0.9f, 0.9f, 1};
  explicit Undyed(const Elements<kFieldCount>& fields);

  const Elements<kFieldCount> buttonImages;  // set in the scene; the press of field i calls ButtonClick(i)
  int undyedBtnIndex = 0;
  std::vector<float> showColorTime;  // the round time at which each field flashes
  std::vector<bool> showed;          // the field's flash is over (from the start for the undyed one)
  bool showedAll = false;            // every flash is over: taps count, the reaction time runs

  void StartNewLevel() override;
  void Update(float dt) override;
  void NewLevel();
  void ButtonClick(int index);
  void SetColor(bool red, int index);
  bool IsShowedAll() const;

 private:
  // What the screen shows, apart from the round's rules: a field painted with the flash (lit),
  // whose flash has been drawn at least once this round (seen), or whose flash began and ended
  // within one long frame and is kept for the one frame that draws it (held).
  void ReleaseHeldFlashes();
  std::array<bool, kFieldCount> lit_{};
  std::array<bool, kFieldCount> seen_{};
  std::array<bool, kFieldCount> held_{};
};

const std::vector<const Localized*>& OddFieldLevelTexts();

}  // namespace tav
