// How late the sound level's sound is: from the frame that plays the effect "Level5" to the
// mixer's first buffer that holds it, on a real SDL sound device (SDL_AUDIODRIVER picks it; the
// dummy driver, which runs its buffers on a timer as hardware would, when none is set). The
// frame steps at a random moment against the device's buffers, as in play.
//   play_to_mix_ms  the frame's start to the buffer that begins with the clip (this is timed)
//   buffer_ms       one buffer of the device: the clip's first sample leaves the game about one
//                   buffer after it is mixed
//   latency_ms      the two together: what the game adds before the sound reaches the system
//   late_buffers    buffers the device asked for half a buffer late or later (where it would
//                   have run dry), over the whole run
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/headless/headless_platform.h"
#include "engine/runtime.h"
#include "levels/sensory_levels.h"
#include "persistence/save_system.h"
#include "platform/sdl/audio.h"
#include "scenes/registry.h"

namespace {

using Clock = std::chrono::steady_clock;

void SoundLatency(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "tavrindo-bench-sound";
  std::filesystem::create_directories(dir);
  tav::SaveSystem::ResetForTests(dir.string());
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_Init(0) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  tav::HeadlessPlatform headless(1);
  tav::sdl::SdlAudio audio;
  audio.Configure(true, &headless.recorder);
  tav::Services services = headless.services();
  services.audio = &audio;
  tav::Runtime rt(services);
  tav::RegisterScenes(rt);
  rt.LoadScene("Level5");
  rt.Step(0);
  if (!audio.hasDevice()) {
    state.SkipWithError("no sound device");
    return;
  }
  auto* level = rt.activeScene()->FindComponent<tav::Sound>();
  const double bufferMs = audio.bufferMilliseconds();
  std::mt19937 phase(7);
  std::uniform_real_distribution<double> within(0.0, bufferMs);
  double total = 0;
  for (auto _ : state) {
    level->running = false;
    level->StartNewLevel();
    level->time = level->switchTime - 0.001f;  // the next frame is the one that plays the sound
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(within(phase)));
    std::uint64_t before = audio.startsMixed();
    auto start = Clock::now();
    rt.Step(1.0f / 60.0f);
    while (audio.startsMixed() == before) {
      if (Clock::now() - start > std::chrono::seconds(1)) {
        state.SkipWithError("the sound never reached a buffer");
        return;
      }
      std::this_thread::yield();
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  double playToMix = 1000.0 * total / static_cast<double>(state.iterations());
  state.counters["play_to_mix_ms"] = playToMix;
  state.counters["buffer_ms"] = bufferMs;
  state.counters["latency_ms"] = playToMix + bufferMs;
  state.counters["late_buffers"] = static_cast<double>(audio.lateBuffers());
  state.SetLabel(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "");
  std::filesystem::remove_all(dir);
}
BENCHMARK(SoundLatency)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
