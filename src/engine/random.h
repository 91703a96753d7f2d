#pragma once
// Random numbers. `Generator` is the general-purpose generator the levels create afresh for each
// drawing ("a new default-seeded generator"): its seed comes from a SeedSource, so a run with a
// fixed --seed repeats exactly. `EngineRandom` is the engine's own random source.

#include <cstdint>
#include <memory>

#include "engine/services.h"

namespace tav {

class Generator {
 public:
  explicit Generator(std::uint32_t seed);
  explicit Generator(SeedSource& seeds) : Generator(seeds.NextSeed()) {}
  std::uint32_t NextU32();
  int Between(int minInclusive, int maxInclusive);   // both ends included
  int Next(int minInclusive, int maxExclusive);      // max excluded (an empty range gives min)

 private:
  std::uint64_t state_[2];
};

// Whether a fixed source starts again with every scene (--seed: a scene's draws then follow from
// the seed and from what happens in the scene alone) or runs on through the whole run.
enum class Rewind { Never, EachScene };

// Seeds from a fixed start (tests, --seed) or from the system's entropy.
class GeneratorSeeds final : public SeedSource {
 public:
  explicit GeneratorSeeds(std::uint64_t start, Rewind rewind = Rewind::Never)
      : start_(start), state_(start), rewind_(rewind) {}
  static std::unique_ptr<GeneratorSeeds> FromEntropy();
  std::uint32_t NextSeed() override;
  void SceneStarts() override;

 private:
  std::uint64_t start_;
  std::uint64_t state_;
  Rewind rewind_;
};

class EngineRandom final : public RandomSource {
 public:
  explicit EngineRandom(std::uint32_t seed, Rewind rewind = Rewind::Never) : seed_(seed), gen_(seed), rewind_(rewind) {}
  float Value() override;
  int Range(int minInclusive, int maxExclusive) override;
  float Range(float minInclusive, float maxInclusive) override;
  void SceneStarts() override;

 private:
  std::uint32_t seed_;
  Generator gen_;
  Rewind rewind_;
};

}  // namespace tav
