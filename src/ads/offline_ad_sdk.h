#pragma once
// Our own advertising SDK, offline: adverts load on the SDK's loader thread after a set delay (as a
// network SDK would; an advert that goes ends its load at once), and a shown advert is one of the game's house adverts, drawn over the
// active scene. Events come from the loader threads (loaded, show failed) or from the overlay
// (reward earned, closed); the game hands them to its main thread itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/runtime.h"
#include "engine/services.h"

namespace tav {

namespace adsdk {
struct Core;
}

struct OfflineAdOptions {
  double loadDelaySeconds = 1.0;       // how long a load takes, on the loader's thread
  bool fill = true;                    // false: every load comes back without an advert
  bool showFails = false;              // true: every show fails with the show-failed event
  float interstitialCloseAfter = 5.0f;  // seconds (of frames) before the close control appears
  float rewardAfter = 15.0f;            // seconds (of frames) to watch for the reward
  std::uint32_t seed = 0x7a11d0u;       // the SDK's own draws; never the game's seeds
  std::function<int()> language;        // language index of the house adverts' texts (0 if unset)
  int levelCount = 0;                   // the game's number of levels, for the levels' advert
  // False: no loader threads; a load is a timed step that WaitForDueLoads runs on the calling
  // (main) thread once its delay has passed, as a page without threads needs.
  bool loaderThreads = true;
};

class OfflineAdSdk final : public AdSdk {
 public:
  using Options = OfflineAdOptions;

  explicit OfflineAdSdk(Options options = {});
  ~OfflineAdSdk() override;
  OfflineAdSdk(const OfflineAdSdk&) = delete;
  OfflineAdSdk& operator=(const OfflineAdSdk&) = delete;

  // Where shown adverts appear. Until then, and off the main thread, a show fails.
  void Attach(Runtime& runtime);
  // Ends every loader; no event is raised once this returns. Call it before the Runtime goes.
  void Shutdown();
  // Blocks until every load whose delay has passed has finished and raised its event, so that a
  // run without a window and with no delay plays the same every time. Without loader threads it
  // runs those loads itself; a frame loop calls it once a frame.
  void WaitForDueLoads();
  // Seconds until the next load falls due (0 when one is due now); none while nothing loads.
  std::optional<double> SecondsToNextLoad() const;
  // Applies to loads and shows started from now on.
  void SetOptions(Options options);

  void Initialize(std::function<void()> onComplete) override;
  std::shared_ptr<Advert> CreateRewarded(const std::string& unitId) override;
  std::shared_ptr<Advert> CreateInterstitial(const std::string& unitId) override;

 private:
  std::shared_ptr<adsdk::Core> core_;
};

}  // namespace tav
