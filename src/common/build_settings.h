#pragma once
// Settings of the build, kept in one place: the ad-unit identifiers of the three advert
// placements, the address players write to, the app's store id and the store's web host.

#include <string_view>

namespace tav::build {

// Ad-unit identifiers, one per placement.
inline constexpr std::string_view kUnlockLevelAdUnit = "tavrindo-house/rewarded/unlock-level";
inline constexpr std::string_view kReturnToMenuAdUnit = "tavrindo-house/interstitial/return-to-menu";
inline constexpr std::string_view kRechargeDailyAdUnit = "tavrindo-house/rewarded/recharge-daily";

// The contact e-mail address of the settings page.
inline constexpr std::string_view kContactEmail = "hello@tavrindo.app";
// The app's id in the store, and the host of the store's public web pages.
inline constexpr std::string_view kStoreId = "app.tavrindo.training";
inline constexpr std::string_view kStoreWebHost = "play.google.com";

// The score service a build compares with when no --scores-url is given: none in the builds we
// ship (a group that hosts one builds with its address, or passes it).
inline constexpr std::string_view kScoresUrl = "";

}  // namespace tav::build
