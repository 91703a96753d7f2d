#pragma once
// An advert SDK whose adverts never load: nothing is ever shown (a back-end without adverts).

#include <functional>
#include <memory>
#include <string>

#include "engine/services.h"

namespace tav {

class NoAdsSdk final : public AdSdk {
 public:
  void Initialize(std::function<void()> onComplete) override;
  std::shared_ptr<Advert> CreateRewarded(const std::string& unitId) override;
  std::shared_ptr<Advert> CreateInterstitial(const std::string& unitId) override;
};

}  // namespace tav
