// "Level5" (Sound), "Level7" (Vibration), "Level13" (Swipe) and "Level21" (Stopwatch).
#include "common/audio_manager.h"
#include "common/profile.h"
#include "levels/sensory_levels.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"
#include "scenes/scenes.h"
#include "ui/widgets.h"
#include "persistence/preference_data.h"
#include "engine/runtime.h"

namespace tav {
namespace {

// The tap target of the sound and vibration levels: the whole play area, a calm card that never
// changes (the stimulus is not to be seen), with an emblem of what to wait for.
// Behind it, a bold border that the level shows at the stimulus where a shake would stand in for
// it and the player asked for less motion.
Object& TapField(Object& play, StimulusLevel& level) {
  constexpr float kBorder = 28;
  Object& flash = ui::Picture(play, "StimulusFlash",
                              {.picture = Picture::RoundedRect, .color = style::kPrimary, .size = {960 + 2 * kBorder, 1560 + 2 * kBorder}});
  flash.image->cornerRadius = 2 * style::kRadius + kBorder;
  flash.SetShown(false);
  level.flash = &flash;
  level.reducedMotion = Profile::Preferences().reducedMotion;
  Object& field = ui::TapTarget(play, "TapField",
                                {.size = {960, 1560}, .radius = 2 * style::kRadius, .onPress = [&level] { level.ButtonClick(); }});
  // The one thing to press fills the screen: Space presses it, without a focus to move.
  field.control->keys = {"Space"};
  field.control->focusable = false;
  return field;
}

constexpr Color kEmblem{style::kPrimary.r, style::kPrimary.g, style::kPrimary.b, 1};
constexpr Color kEmblemFaint{style::kPrimary.r, style::kPrimary.g, style::kPrimary.b, 0.35f};

// A disc with rings around it: a sound spreading out, fainter as it goes. Each ring is a disc
// with the card's white laid over its middle, so all three are equally thin, drawn from the
// outside in.
void SoundEmblem(Object& field) {
  constexpr float kBand = 30;
  constexpr float kDiameters[3] = {320, 520, 720};
  constexpr float kAlphas[3] = {1, 0.5f, 0.25f};
  for (int i = 2; i >= 0; --i) {
    auto k = static_cast<size_t>(i);
    float d = kDiameters[k];
    Color c = kEmblem;
    c.a = kAlphas[k];
    Object& wave = ui::Picture(field, "Wave" + std::to_string(i), {.picture = Picture::Circle, .color = c, .size = {d, d}});
    ui::Picture(wave, "Inside", {.picture = Picture::Circle, .color = style::kSurface, .size = {d - 2 * kBand, d - 2 * kBand}});
  }
  ui::Picture(field, "Source", {.picture = Picture::Circle, .color = kEmblem, .size = {170, 170}});
}

// A phone with short strokes on both sides: a device that buzzes.
void VibrationEmblem(Object& field) {
  Object& phone = ui::Picture(field, "Phone", {.picture = Picture::RoundedRect, .color = kEmblem, .size = {300, 520}});
  phone.image->cornerRadius = 56;
  Object& screen =
      ui::Picture(phone, "Screen", {.picture = Picture::RoundedRect, .color = style::kSurface, .size = {240, 400}});
  screen.image->cornerRadius = 24;
  for (int side : {-1, 1})
    for (int i = 0; i < 2; ++i) {
      float x = static_cast<float>(side) * (220 + 70 * static_cast<float>(i));
      ui::Picture(field, "Buzz" + std::to_string(side > 0 ? 2 + i : i),
                  {.picture = Picture::RoundedRect,
                   .color = i == 0 ? kEmblem : kEmblemFaint,
                   .size = {22, 220 - 80 * static_cast<float>(i)},
                   .position = {x, 0}})
          .image->cornerRadius = 11;
    }
}

}  // namespace

static void BuildLevel5(Scene& scene) {
  BuildLevelScene(scene, Sound::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    // The registry the level finds by name. Asking for the device opens it now, with the scene,
    // so the sound plays at once when its moment comes.
    Object& registry = parts.play->AddChild("AudioManager");
    AudioManager& audio = s.Add<AudioManager>(registry);
    audio.sounds = {{.name = Sound::kEffect, .clip = "ping", .volume = 1, .pitch = 1}};
    Audio* device = s.rt().services().audio;
    const PreferenceData prefs = Profile::Preferences();
    const bool still = prefs.reducedMotion;
    const bool off = prefs.effectsMuted || prefs.effectsVolume == 0;
    if (!device || !device->HasSoundDevice())
      parts.startNote = std::string((still ? NoSoundDeviceStillNote() : NoSoundDeviceNote())[parts.language]);
    else if (off)
      parts.startNote = std::string(SoundOffNote(still)[parts.language]);

    Sound& level = s.Add<Sound>(*parts.play);
    level.tapField = &TapField(*parts.play, level);
    level.off = off;
    SoundEmblem(*level.tapField);
    return level;
  });
}

static void BuildLevel7(Scene& scene) {
  BuildLevelScene(scene, Vibration::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    Vibrator* device = s.rt().services().vibration;
    const PreferenceData prefs = Profile::Preferences();
    const bool still = prefs.reducedMotion;
    if (!device || !device->HasVibrationDevice())
      parts.startNote = std::string((still ? NoVibrationDeviceStillNote() : NoVibrationDeviceNote())[parts.language]);
    else if (!prefs.vibration)
      parts.startNote = std::string(VibrationOffNote(still)[parts.language]);

    Vibration& level = s.Add<Vibration>(*parts.play);
    level.tapField = &TapField(*parts.play, level);
    level.off = !prefs.vibration;
    VibrationEmblem(*level.tapField);
    return level;
  });
}

static void BuildLevel13(Scene& scene) {
  BuildLevelScene(scene, Swipe::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    Swipe& level = s.Add<Swipe>(*parts.play);
    // The word on a card in the middle; the swipe may start anywhere on the screen.
    Object& card = ui::Card(*parts.play, "DirectionCard", {.size = {style::kDialogWidth, 460}});
    level.direction = &ui::Label(card, "Direction", {.size = style::kDisplay * 0.6f,
                                                     .color = style::kPrimary,
                                                     .box = {style::kDialogWidth - 2 * style::kSpaceM, 300},
                                                     .bold = true});

    SwipeScript& swipes = s.Add<SwipeScript>(*parts.play);
    // A wrong direction flashes the card once per press, not in every frame a key is held.
    swipes.onSwipeUp = [&level, &swipes] { level.OnSwipe(0, !swipes.held()); };
    swipes.onSwipeRight = [&level, &swipes] { level.OnSwipe(1, !swipes.held()); };
    swipes.onSwipeDown = [&level, &swipes] { level.OnSwipe(2, !swipes.held()); };
    swipes.onSwipeLeft = [&level, &swipes] { level.OnSwipe(3, !swipes.held()); };
    return level;
  });
}

static void BuildLevel21(Scene& scene) {
  BuildLevelScene(scene, Stopwatch::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    Stopwatch& level = s.Add<Stopwatch>(*parts.play);
    // The watch: a white face in a blue rim, its time in the middle while it is shown.
    constexpr float kFace = 640;
    constexpr Vec2 kCentre{0, 220};
    ui::Picture(*parts.play, "WatchCrown",
                {.picture = Picture::RoundedRect, .color = style::kPrimaryDark, .size = {120, 90}, .position = {0, kCentre.y + kFace / 2 + 20}})
        .image->cornerRadius = 20;
    ui::Picture(*parts.play, "WatchRim", {.picture = Picture::Circle, .color = style::kPrimary, .size = {kFace + 48, kFace + 48}, .position = kCentre});
    Object& face = ui::Picture(*parts.play, "WatchFace", {.picture = Picture::Circle, .color = style::kSurface, .size = {kFace, kFace}, .position = kCentre});
    level.stopwatch = &ui::Label(face, "Stopwatch", {.text = "00:00", .size = style::kDisplay * 0.8f, .box = {540, 220}, .bold = true});

    Object& press = ui::Button(*parts.play, "PressButton",
                               {.label = std::string(StopwatchButtonLabel()[parts.language]),
                                .position = {0, -560},
                                .onPress = [&level] { level.ButtonClick(); },
                                .height = 200});
    // The press is the answer: it counts when the finger goes down. Space and Return press it too.
    press.control->actOnPress = true;
    press.control->keys = {"Space", "Return"};
    return level;
  });
}

// This family's levels: each one's builder, texts and name in the ten languages.
std::span<const LevelScene> SensoryLevelScenes() {
  static constexpr LevelScene kRows[] = {
      {Sound::kLevelId, BuildLevel5, SensoryLevelTexts,
       {"Level.name.5", {"Sound reaction", "Sound reaction", "Reacción al sonido", "Réaction au son",
        "Ton-Reaktion", "Lydreaktion", "Geluidsreactie", "Reakcja na dźwięk", "Reação ao som",
        "Reação ao som"}, Same({kUs})}},
      {Vibration::kLevelId, BuildLevel7, SensoryLevelTexts,
       {"Level.name.7", {"Vibration", "Vibration", "Vibración", "Vibration", "Vibration", "Vibration",
        "Trilling", "Wibracja", "Vibração", "Vibração"}, Same({kUs, kFr, kDe, kDa})}},
      {Swipe::kLevelId, BuildLevel13, SensoryLevelTexts,
       {"Level.name.13", {"Swipe", "Swipe", "Deslizar", "Glisser", "Wischen", "Stryg", "Vegen", "Przesuń",
        "Deslizar", "Deslize"}, Same({kUs})}},
      {Stopwatch::kLevelId, BuildLevel21, SensoryLevelTexts,
       {"Level.name.21", {"Stopwatch", "Stopwatch", "Cronómetro", "Chronomètre", "Stoppuhr", "Stopur",
        "Stopwatch", "Stoper", "Cronómetro", "Cronômetro"}, Same({kUs, kNl})}},
  };
  return kRows;
}

}  // namespace tav
