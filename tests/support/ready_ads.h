#pragma once
// An advert SDK for scene tests whose adverts have loaded the moment they are asked to. A shown
// advert counts the show; with `payOnShow` it also grants its reward and closes at once.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services.h"

namespace tav::testing {

class ReadyAdvert final : public Advert {
 public:
  ReadyAdvert(Kind k, std::string id, bool payOnShow) : kind_(k), id_(std::move(id)), payOnShow_(payOnShow) {}
  Kind kind() const override { return kind_; }
  const std::string& unitId() const override { return id_; }
  void Load(const AdRequest&) override {
    loaded_ = true;
    if (onLoaded) onLoaded();
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    ++shows;
    if (!payOnShow_) return;
    if (onRewardEarned) onRewardEarned();
    if (onClosed) onClosed();
  }
  int shows = 0;

 private:
  Kind kind_;
  std::string id_;
  bool payOnShow_;
  bool loaded_ = false;
};

class ReadyAdsSdk final : public AdSdk {
 public:
  explicit ReadyAdsSdk(bool payOnShow = false) : payOnShow_(payOnShow) {}
  std::vector<std::shared_ptr<ReadyAdvert>> made;
  void Initialize(std::function<void()> done) override {
    if (done) done();
  }
  std::shared_ptr<Advert> CreateRewarded(const std::string& id) override { return Make(Advert::Kind::Rewarded, id); }
  std::shared_ptr<Advert> CreateInterstitial(const std::string& id) override {
    return Make(Advert::Kind::Interstitial, id);
  }
  int TotalShows() const {
    int n = 0;
    for (const auto& a : made) n += a->shows;
    return n;
  }

 private:
  std::shared_ptr<Advert> Make(Advert::Kind k, const std::string& id) {
    made.push_back(std::make_shared<ReadyAdvert>(k, id, payOnShow_));
    return made.back();
  }
  bool payOnShow_;
};

}  // namespace tav::testing
