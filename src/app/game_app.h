#pragma once
// What every back-end does the same way: the data directory, the records' first use, the
// scenes, and the scripted runner.

#include <iosfwd>
#include <string>

#include "app/options.h"
#include "engine/runtime.h"

namespace tav {

// The persistent data directory: --data-dir, or the user's data folder for the game.
std::string DefaultDataDirectory();
// Creates the directory, points the records at it and applies --lang. False with a message on error.
bool PrepareData(const Options& options, Runtime& rt, std::string& error);
// Runs the game without a window: --script is required. Returns the process exit status.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace tav
