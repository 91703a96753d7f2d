// The SDL back-end offscreen at the canvas' own size (1080x1920): drawing one frame of "Level2"
// (its start panel over the level) and of the menu, and the time from nothing to the first presented frame.
// SDL_RENDER_DRIVER picks the renderer (software, opengl, opengles2) to compare them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/runtime.h"
#include "persistence/save_system.h"
#include "platform/sdl/sdl_platform.h"
#include "scenes/registry.h"

namespace {

std::filesystem::path DataDir() {
  auto dir = std::filesystem::temp_directory_path() / "tavrindo-bench-sdl";
  std::filesystem::create_directories(dir);
  tav::SaveSystem::ResetForTests(dir.string());
  return dir;
}

tav::sdl::WindowConfig Config() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  tav::sdl::WindowConfig c;
  c.width = 1080;
  c.height = 1920;
  c.offscreen = true;
  c.seed = 1;
  return c;
}

// Draw and present; reading one pixel back waits until the frame is really drawn.
void DrawFrame(tav::sdl::SdlPlatform& platform, tav::Runtime& rt) {
  platform.AdvanceEffects(rt, 1.0f / 60.0f);
  platform.Render(rt, true);  // drawn even when it looks as the last one
  SDL_Rect one{0, 0, 1, 1};
  Uint32 px = 0;
  SDL_RenderReadPixels(platform.sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
  benchmark::DoNotOptimize(px);
}

void DrawScene(benchmark::State& state, const char* scene) {
  auto dir = DataDir();
  tav::sdl::SdlPlatform platform;
  std::string error;
  if (!platform.Init(Config(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  tav::Runtime rt(platform.services());
  tav::RegisterScenes(rt);
  rt.LoadScene(scene);
  rt.Step(0);
  DrawFrame(platform, rt);  // texts rendered once, as in play
  state.SetLabel(platform.rendererName());
  for (auto _ : state) DrawFrame(platform, rt);
  std::filesystem::remove_all(dir);
}

void BM_SdlDrawLevel2Frame(benchmark::State& state) { DrawScene(state, "Level2"); }
BENCHMARK(BM_SdlDrawLevel2Frame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The menu: 26 level rows in a scroll view, most of them outside it.
void BM_SdlDrawMenuFrame(benchmark::State& state) { DrawScene(state, "Menu"); }
BENCHMARK(BM_SdlDrawMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SdlStartToFirstFrame(benchmark::State& state) {
  auto dir = DataDir();
  for (auto _ : state) {
    tav::sdl::SdlPlatform platform;
    std::string error;
    if (!platform.Init(Config(), error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    tav::Runtime rt(platform.services());
    tav::RegisterScenes(rt);
    rt.LoadScene("Menu");
    rt.Step(0);
    DrawFrame(platform, rt);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SdlStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
