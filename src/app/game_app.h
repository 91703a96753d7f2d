#pragma once
// What every back-end does the same way: the data directory, the records' first use, the
// scenes, and the scripted runner.

#include <iosfwd>
#include <memory>
#include <string>

#include "ads/offline_ad_sdk.h"
#include "app/options.h"
#include "engine/runtime.h"

namespace tav {

// The persistent data directory: --data-dir, or the user's data folder for the game.
std::string DefaultDataDirectory();
// Creates the directory, points the records at it and applies --lang. False with a message on error.
bool PrepareData(const Options& options, Runtime& rt, std::string& error);
// The advert SDK for a run: our offline one, as --ads and --ad-delay say (unset: adverts fill
// after a second in the window, and never fill without one). Attach it to the Runtime, and shut
// it down before the Runtime goes.
std::unique_ptr<OfflineAdSdk> MakeAdSdk(const Options& options, bool window);
// Runs the game without a window: --script is required. Returns the process exit status.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace tav
