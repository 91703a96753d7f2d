#pragma once
#include "engine/runtime.h"

namespace tav {
// Registers the builder of every built scene, and the build list of all 29.
void RegisterScenes(Runtime& rt);
}  // namespace tav
