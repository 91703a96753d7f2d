#pragma once
// The builder of every built scene. Each creates the scene's objects, sets every component's
// fields and binds every control.

#include "engine/runtime.h"

namespace tav {

void BuildMenu(Scene& scene);
void BuildLevel1(Scene& scene);
void BuildLevel2(Scene& scene);
void BuildLevel4(Scene& scene);
void BuildLevel15(Scene& scene);
void BuildLevel18(Scene& scene);
void BuildLevel24(Scene& scene);
void BuildLevel26(Scene& scene);

}  // namespace tav
