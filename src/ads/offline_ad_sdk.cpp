#include "ads/offline_ad_sdk.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <random>
#include <thread>

#include "ads/house_ad.h"

namespace tav {
namespace adsdk {

using SteadyClock = std::chrono::steady_clock;

// What the SDK and its adverts share: the loader threads, the options and the place to show.
struct Core {
  explicit Core(OfflineAdSdk::Options o) : options(std::move(o)), rng(options.seed) {}
  ~Core() { Shutdown(); }

  // Runs `work` on a thread of its own once `delay` has passed, unless the SDK stops first.
  void Spawn(SteadyClock::duration delay, std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex);
    if (stopping) return;
    ReapLocked();
    tasks.emplace_back();
    Task& task = tasks.back();
    task.due = SteadyClock::now() + delay;
    task.thread = std::thread([this, &task, work = std::move(work)] {
      {
        std::unique_lock<std::mutex> wait(mutex);
        cv.wait_until(wait, task.due, [this] { return stopping; });
        if (stopping) {
          task.done = true;
          cv.notify_all();
          return;
        }
      }
      work();
      std::lock_guard<std::mutex> done(mutex);
      task.done = true;
      cv.notify_all();
    });
  }

  void Shutdown() {
    std::list<Task> all;
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
      all.swap(tasks);  // the nodes stay where they are, so the threads still find their task
    }
    cv.notify_all();
    for (Task& t : all)
      if (t.thread.joinable()) t.thread.join();
  }

  void WaitForDue() {
    std::unique_lock<std::mutex> lock(mutex);
    auto now = SteadyClock::now();
    cv.wait(lock, [&] {
      for (const Task& t : tasks)
        if (!t.done && t.due <= now) return false;
      return true;
    });
    ReapLocked();
  }

  OfflineAdSdk::Options Snapshot() {
    std::lock_guard<std::mutex> lock(mutex);
    return options;
  }

  struct Task {
    std::thread thread;
    SteadyClock::time_point due;
    bool done = false;
  };

  // Joins the threads that have finished (their last step under the lock is behind them).
  void ReapLocked() {
    for (auto it = tasks.begin(); it != tasks.end();) {
      if (it->done) {
        it->thread.join();
        it = tasks.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::mutex mutex;
  std::condition_variable cv;
  bool stopping = false;
  std::list<Task> tasks;
  OfflineAdSdk::Options options;
  // Main thread only.
  Runtime* runtime = nullptr;
  std::mt19937 rng;
};

struct AdvertState {
  std::atomic<bool> loading{false};
  std::atomic<bool> loaded{false};
  std::atomic<bool> cancelled{false};
  bool shown = false;  // main thread only
};

class OfflineAdvert final : public Advert {
 public:
  OfflineAdvert(std::shared_ptr<Core> core, Kind kind, std::string unitId)
      : core_(std::move(core)), kind_(kind), unitId_(std::move(unitId)), state_(std::make_shared<AdvertState>()) {}
  // An advert that goes while it loads raises nothing more.
  ~OfflineAdvert() override { state_->cancelled = true; }

  Kind kind() const override { return kind_; }
  const std::string& unitId() const override { return unitId_; }

  void Load(const AdRequest&) override {
    if (state_->loading.exchange(true)) return;  // one load per advert
    OfflineAdSdk::Options o = core_->Snapshot();
    auto delay = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(std::max(0.0, o.loadDelaySeconds)));
    // The handler is taken now: what the loader thread calls never changes under it.
    core_->Spawn(delay, [state = state_, fill = o.fill, loadedEvent = onLoaded] {
      if (state->cancelled || !fill) return;  // no fill: the advert stays not loaded
      state->loaded = true;
      if (loadedEvent) loadedEvent();
    });
  }

  bool IsLoaded() const override { return state_->loaded; }

  void Show() override {
    Runtime* runtime = core_->runtime;
    bool onMain = runtime && runtime->onMainThread();
    Scene* scene = onMain ? runtime->activeScene() : nullptr;
    OfflineAdSdk::Options o = core_->Snapshot();
    // A show fails for an advert that has not loaded or was shown already, off the main thread,
    // with nothing to show it on, or when the SDK is set to fail every show.
    if (!scene || !state_->loaded || state_->shown || o.showFails) {
      core_->Spawn(SteadyClock::duration::zero(), [failed = onShowFailed] {
        if (failed) failed();
      });
      return;
    }
    state_->shown = true;
    state_->loaded = false;  // an advert shows once
    HouseAdLook look;
    look.kind = kind_;
    look.creative = std::uniform_int_distribution<int>(0, HouseAdCount() - 1)(core_->rng);
    look.language = o.language ? o.language() : 0;
    look.closeAfter = o.interstitialCloseAfter;
    look.rewardAfter = o.rewardAfter;
    ShowHouseAd(*scene, look, {onRewardEarned, onClosed});
  }

 private:
  std::shared_ptr<Core> core_;
  Kind kind_;
  std::string unitId_;
  std::shared_ptr<AdvertState> state_;
};

}  // namespace adsdk

OfflineAdSdk::OfflineAdSdk(Options options) : core_(std::make_shared<adsdk::Core>(std::move(options))) {}

OfflineAdSdk::~OfflineAdSdk() { core_->Shutdown(); }

void OfflineAdSdk::Attach(Runtime& runtime) { core_->runtime = &runtime; }

void OfflineAdSdk::Shutdown() { core_->Shutdown(); }

void OfflineAdSdk::WaitForDueLoads() { core_->WaitForDue(); }

void OfflineAdSdk::SetOptions(Options options) {
  std::lock_guard<std::mutex> lock(core_->mutex);
  core_->options = std::move(options);
}

void OfflineAdSdk::Initialize(std::function<void()> onComplete) {
  core_->Spawn(adsdk::SteadyClock::duration::zero(), [done = std::move(onComplete)] {
    if (done) done();
  });
}

std::shared_ptr<Advert> OfflineAdSdk::CreateRewarded(const std::string& unitId) {
  return std::make_shared<adsdk::OfflineAdvert>(core_, Advert::Kind::Rewarded, unitId);
}

std::shared_ptr<Advert> OfflineAdSdk::CreateInterstitial(const std::string& unitId) {
  return std::make_shared<adsdk::OfflineAdvert>(core_, Advert::Kind::Interstitial, unitId);
}

}  // namespace tav
