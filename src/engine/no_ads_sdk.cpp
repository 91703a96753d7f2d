/*
 * Provides adverts that stay unloaded: both factories return the same inert kind of object, which
 * keeps its kind and unit id but ignores Load and Show.
 */
#include "engine/no_ads_sdk.h"

#include <utility>

namespace tav {

namespace {
class NeverLoads final : public Advert {
 public:
  NeverLoads(Kind k, std::string id) : kind_(k), id_(std::move(id)) {}
  Kind kind() const override { return kind_; }
  const std::string& unitId() const override { return id_; }
  void Load(const AdRequest&) override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}

 private:
  Kind kind_;
  std::string id_;
};
}  // namespace

void NoAdsSdk::Initialize(std::function<void()> onComplete) {
  // The callback runs before Initialize returns, so the caller must be ready for it by then; an
  // empty one is skipped.
  if (onComplete) onComplete();
}
std::shared_ptr<Advert> NoAdsSdk::CreateRewarded(const std::string& unitId) {
  return std::make_shared<NeverLoads>(Advert::Kind::Rewarded, unitId);
}
std::shared_ptr<Advert> NoAdsSdk::CreateInterstitial(const std::string& unitId) {
  return std::make_shared<NeverLoads>(Advert::Kind::Interstitial, unitId);
}

}  // namespace tav
