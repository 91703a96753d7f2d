#include "ads/house_ad.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/house_ad_texts.h"
#include "ui/widgets.h"
#include "engine/runtime.h"

namespace tav {

const std::vector<const Localized*>& HouseAdTexts() {
  using namespace houseadtext;
  static const std::vector<const Localized*> all = {&kBadge,      &kRewardHint, &kRewardEarned, &kDailyTitle,
                                                     &kDailyBody,  &kLevelsTitle, &kLevelsBody,  &kBestTitle,
                                                     &kBestBody};
  return all;
}

namespace {

using namespace style;

struct Creative {
  const Localized* title;
  const Localized* body;
  Picture picture;
  Color accent;
};

const Creative kCreatives[] = {
    {&houseadtext::kDailyTitle, &houseadtext::kDailyBody, Picture::Figure, kPrimary},
    {&houseadtext::kLevelsTitle, &houseadtext::kLevelsBody, Picture::Star, kSuccess},
    {&houseadtext::kBestTitle, &houseadtext::kBestBody, Picture::Chart, kWarning},
};

// A creative's text with its placeholder filled: "{levels}" is the number of levels.
std::string Filled(std::string_view text, int levelCount) {
  std::string out(text);
  constexpr std::string_view kCount = "{levels}";
  for (std::size_t at = out.find(kCount); at != std::string::npos; at = out.find(kCount, at))
    out.replace(at, kCount.size(), std::to_string(levelCount));
  return out;
}

constexpr float kBarWidth = 900;
constexpr float kTopRow = 860;
// The close control's distance from the centre, to the right.
constexpr float kCloseCorner = 430;

class HouseAdOverlay : public Component {
 public:
  HouseAdOverlay(const HouseAdLook& look, HouseAdEvents events) : look_(look), events_(std::move(events)) {}

  Object* countdown = nullptr;       // the ring with the seconds left
  Object* countdownValue = nullptr;
  Object* closeButton = nullptr;
  Object* rewardHint = nullptr;      // rewarded: what to do, then that it is done
  Object* progressFill = nullptr;    // rewarded: how much has been watched

  void Start() override { Apply(); }

  void Update(float dt) override {
    if (closed_) return;
    rt().NeedFrameWithin(0);  // its countdown counts frames
    elapsed_ += dt;
    Apply();
  }

  void Close() {
    if (closed_) return;
    closed_ = true;
    object().Destroy();
    if (events_.onClosed) events_.onClosed();
  }

 private:
  void Apply() {
    bool rewarded = look_.kind == Advert::Kind::Rewarded;
    float until = rewarded ? look_.rewardAfter : look_.closeAfter;
    float left = std::max(0.0f, until - elapsed_);
    bool done = left <= 0;
    countdownValue->SetText(std::to_string(static_cast<int>(std::ceil(left))));
    if (rewarded) {
      progressFill->rect.size.x = kBarWidth * std::clamp(until > 0 ? elapsed_ / until : 1.0f, 0.0f, 1.0f);
      if (done && !rewarded_) {
        rewarded_ = true;
        countdown->image->picture = Picture::CheckMark;
        countdown->image->color = kSuccess;
        countdownValue->SetShown(false);
        rewardHint->SetText(std::string(houseadtext::kRewardEarned[look_.language]));
        rewardHint->text->color = kSuccessText;
        if (events_.onRewardEarned) events_.onRewardEarned();
      }
    } else if (done) {
      countdown->SetShown(false);
      closeButton->SetShown(true);
    }
  }

  HouseAdLook look_;
  HouseAdEvents events_;
  float elapsed_ = 0;
  bool rewarded_ = false;
  bool closed_ = false;
};

// The creative: a big badge with its picture, the headline, the line below and the name.
void AddCreative(Object& ad, const Creative& c, const HouseAdLook& look) {
  Object& hero = ui::Picture(ad, "Hero",
                             {.picture = Picture::Circle, .color = c.accent, .size = {560, 560}, .position = {0, 360}});
  Object& picture = ui::Picture(hero, "Picture", {.picture = c.picture, .color = kOnPrimary, .size = {300, 300}});
  // A chart draws its points: results getting better, attempt after attempt.
  if (c.picture == Picture::Chart) picture.image->points = {{0, 0.85f}, {0.25f, 0.6f}, {0.5f, 0.68f}, {0.75f, 0.35f}, {1, 0.15f}};
  const int l = look.language;
  ui::Label(
      ad, "Headline",
      {.text = Filled((*c.title)[l], look.levelCount), .size = kTitle, .box = {960, 200}, .position = {0, -80}, .bold = true});
  ui::Label(ad, "Body",
            {.text = Filled((*c.body)[l], look.levelCount), .color = kTextMuted, .box = {920, 240}, .position = {0, -300}});
  ui::Label(
      ad, "Brand",
      {.text = "Tavrindo", .size = kHeading, .color = kPrimary, .box = {600, 90}, .position = {0, -520}, .bold = true});
}

// A rewarded advert's hint and the bar of how much has been watched.
void AddRewardProgress(Object& ad, HouseAdOverlay& overlay, int l) {
  Object& hint = ui::Label(ad, "RewardHint",
                           {.text = std::string(houseadtext::kRewardHint[l]),
                            .size = kCaption,
                            .box = {kBarWidth, 110},
                            .position = {0, -700}});
  Object& track = ui::Picture(
      ad, "Progress",
      {.picture = Picture::RoundedRect, .color = kSurfaceAlt, .size = {kBarWidth, 28}, .position = {0, -800}});
  track.image->cornerRadius = 14;
  Object& fill = ui::Picture(
      track, "Fill",
      {.picture = Picture::RoundedRect, .color = kSuccess, .size = {0, 28}, .position = {-kBarWidth / 2, 0}});
  fill.rect.pivot = {0, 0.5f};
  fill.image->cornerRadius = 14;
  overlay.rewardHint = &hint;
  overlay.progressFill = &fill;
}

}  // namespace

int HouseAdCount() { return static_cast<int>(std::size(kCreatives)); }

Object& ShowHouseAd(Scene& scene, const HouseAdLook& lookIn, HouseAdEvents events) {
  HouseAdLook look = lookIn;
  look.creative = std::clamp(look.creative, 0, HouseAdCount() - 1);
  look.language = std::clamp(look.language, 0, kLanguageCount - 1);
  const Creative& c = kCreatives[look.creative];
  int l = look.language;
  bool rewarded = look.kind == Advert::Kind::Rewarded;

  Object& ad = ui::Fill(scene.root(), "HouseAd");
  ad.SetColor(kBackground);
  ad.catchesPresses = true;
  ad.dialog = true;
  HouseAdOverlay& overlay = scene.Add<HouseAdOverlay>(ad, look, std::move(events));

  // The advert's badge, top centre.
  Object& badge = ui::Picture(
      ad, "Badge", {.picture = Picture::RoundedRect, .color = kWarning, .size = {260, 72}, .position = {0, kTopRow}});
  badge.image->cornerRadius = 36;
  ui::Label(badge, "Label",
            {.text = std::string(houseadtext::kBadge[l]), .size = kCaption, .box = {240, 64}, .bold = true});

  // The countdown ring: until the close control (interstitial, in the close control's corner) or
  // until the reward (rewarded, in the other corner, since its close control is there at once).
  Object& ring = ui::Picture(ad, "Countdown",
                             {.picture = Picture::Ring,
                              .color = kPrimary,
                              .size = {120, 120},
                              .position = {rewarded ? -kCloseCorner : kCloseCorner, kTopRow}});
  float until = rewarded ? look.rewardAfter : look.closeAfter;
  Object& ringValue = ui::Label(ring, "Value",
                                {.text = std::to_string(static_cast<int>(std::ceil(std::max(0.0f, until)))),
                                 .color = kPrimary,
                                 .box = {110, 110},
                                 .bold = true});

  // The close control, top right for both kinds: at once for a rewarded advert (closing early
  // earns nothing), after the countdown for an interstitial, in the countdown's place.
  Object& close = ui::Button(ad, "CloseButton",
                             {.position = {kCloseCorner, kTopRow},
                              .onPress = [&overlay] { overlay.Close(); },
                              .kind = ui::ButtonKind::Icon,
                              .width = 120,
                              .height = 120});
  ui::Picture(close, "Icon", {.picture = Picture::Cross, .color = kOnSecondary, .size = {56, 56}}).rect.rotation = 45;
  close.control->keys = {"Escape"};  // Escape closes it once the close control shows
  close.SetShown(rewarded);

  AddCreative(ad, c, look);
  overlay.countdown = &ring;
  overlay.countdownValue = &ringValue;
  overlay.closeButton = &close;
  if (rewarded) AddRewardProgress(ad, overlay, l);
  return ad;
}

}  // namespace tav
