#pragma once
// The builder of every built scene. Each creates the scene's objects, sets every component's
// fields and binds every control.

#include "engine/runtime.h"

namespace tav {

void BuildMenu(Scene& scene);
void BuildLevel2(Scene& scene);
void BuildLevel18(Scene& scene);

}  // namespace tav
