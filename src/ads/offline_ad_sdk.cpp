#include "ads/offline_ad_sdk.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>

#include "ads/house_ad.h"

namespace tav {
namespace adsdk {

using SteadyClock = std::chrono::steady_clock;

// What the SDK and its adverts share: the loader, the options and the place to show. One loader
// thread runs every task when it is due, in the order they fall due; a task whose advert has gone
// is dropped at once, so an abandoned load keeps no thread and no memory waiting.
struct Core {
  explicit Core(OfflineAdSdk::Options o) : options(std::move(o)), rng(options.seed) {}
  ~Core() { Shutdown(); }

  using TaskId = std::uint64_t;

  // Runs `work` on the loader thread once `delay` has passed, unless the task is cancelled or the
  // SDK stops first. Returns the task's id (0 when the SDK has stopped).
  TaskId Spawn(SteadyClock::duration delay, std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex);
    if (stopping) return 0;
    const TaskId id = ++lastId;
    auto it = queue.emplace(SteadyClock::now() + delay, Task{id, std::move(work)});
    byId.emplace(id, it);
    // Without loader threads the task waits for WaitForDue on the frame loop's thread.
    if (options.loaderThreads && !loader.joinable()) loader = std::thread([this] { Loop(); });
    cv.notify_all();
    return id;
  }

  // Drops a task that has not started; one that runs already finishes.
  void Cancel(TaskId id) {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = byId.find(id);
    if (found == byId.end()) return;
    queue.erase(found->second);
    byId.erase(found);
    cv.notify_all();
  }

  void Shutdown() {
    std::thread ending;
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
      queue.clear();
      byId.clear();
      ending = std::move(loader);
    }
    cv.notify_all();
    if (!ending.joinable()) return;
    // The last owner may let go of the SDK inside a task's own handler, on the loader thread.
    if (ending.get_id() == std::this_thread::get_id()) {
      ending.detach();
    } else {
      ending.join();
    }
  }

  // Returns once every task that was due at the call has run: the earliest task left is not due
  // yet and none is running.
  void WaitForDue() {
    std::unique_lock<std::mutex> lock(mutex);
    if (!options.loaderThreads) {
      RunDueSteps(lock);
      return;
    }
    const auto now = SteadyClock::now();
    cv.wait(lock, [&] { return stopping || (!running && (queue.empty() || queue.begin()->first > now)); });
  }

  OfflineAdSdk::Options Snapshot() {
    std::lock_guard<std::mutex> lock(mutex);
    return options;
  }

  struct Task {
    TaskId id;
    std::function<void()> work;
  };

  // Without a loader thread: runs here, in the order they fall due, the tasks that were due at
  // the call, each outside the lock (a task may start another load). A task made by one of them
  // waits for a later call, as a load started in a frame reports in a later one.
  void RunDueSteps(std::unique_lock<std::mutex>& lock) {
    const auto now = SteadyClock::now();
    const TaskId last = lastId;
    while (!stopping) {
      auto next = queue.begin();
      while (next != queue.end() && next->first <= now && next->second.id > last) ++next;
      if (next == queue.end() || next->first > now) return;
      std::function<void()> work = std::move(next->second.work);
      byId.erase(next->second.id);
      queue.erase(next);
      lock.unlock();
      work();
      work = nullptr;
      lock.lock();
    }
  }

  void Loop() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
      if (queue.empty()) {
        cv.wait(lock);
        continue;
      }
      auto first = queue.begin();
      if (first->first > SteadyClock::now()) {
        const auto due = first->first;
        cv.wait_until(lock, due);
        continue;
      }
      std::function<void()> work = std::move(first->second.work);
      byId.erase(first->second.id);
      queue.erase(first);
      running = true;
      lock.unlock();
      work();
      work = nullptr;
      lock.lock();
      running = false;
      cv.notify_all();
    }
  }

  std::mutex mutex;
  std::condition_variable cv;
  bool stopping = false;
  bool running = false;
  TaskId lastId = 0;
  std::multimap<SteadyClock::time_point, Task> queue;
  std::unordered_map<TaskId, std::multimap<SteadyClock::time_point, Task>::iterator> byId;
  std::thread loader;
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
  // An advert that goes while it loads raises nothing more, and its load ends at once.
  ~OfflineAdvert() override {
    state_->cancelled = true;
    if (loadTask_ != 0) core_->Cancel(loadTask_);
  }

  Kind kind() const override { return kind_; }
  const std::string& unitId() const override { return unitId_; }

  void Load(const AdRequest&) override {
    if (state_->loading.exchange(true)) return;  // one load per advert
    OfflineAdSdk::Options o = core_->Snapshot();
    auto delay = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(std::max(0.0, o.loadDelaySeconds)));
    // The handler is taken now: what the loader thread calls never changes under it.
    loadTask_ = core_->Spawn(delay, [state = state_, fill = o.fill, loadedEvent = onLoaded] {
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
    look.levelCount = o.levelCount;
    look.closeAfter = o.interstitialCloseAfter;
    look.rewardAfter = o.rewardAfter;
    ShowHouseAd(*scene, look, {onRewardEarned, onClosed});
  }

 private:
  std::shared_ptr<Core> core_;
  Kind kind_;
  std::string unitId_;
  std::shared_ptr<AdvertState> state_;
  adsdk::Core::TaskId loadTask_ = 0;
};

}  // namespace adsdk

OfflineAdSdk::OfflineAdSdk(Options options) : core_(std::make_shared<adsdk::Core>(std::move(options))) {}

OfflineAdSdk::~OfflineAdSdk() { core_->Shutdown(); }

void OfflineAdSdk::Attach(Runtime& runtime) { core_->runtime = &runtime; }

void OfflineAdSdk::Shutdown() { core_->Shutdown(); }

void OfflineAdSdk::WaitForDueLoads() { core_->WaitForDue(); }

std::optional<double> OfflineAdSdk::SecondsToNextLoad() const {
  std::lock_guard<std::mutex> lock(core_->mutex);
  if (core_->queue.empty()) return std::nullopt;
  auto left = core_->queue.begin()->first - adsdk::SteadyClock::now();
  return std::max(0.0, std::chrono::duration<double>(left).count());
}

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
