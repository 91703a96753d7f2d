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
  double NextDouble();                               // [0, 1)
  int Between(int minInclusive, int maxInclusive);   // both ends included
  int Next(int minInclusive, int maxExclusive);      // max excluded (an empty range gives min)

 private:
  std::uint64_t state_[2];
};

// Seeds from a fixed start (tests, --seed) or from the system's entropy.
class GeneratorSeeds final : public SeedSource {
 public:
  explicit GeneratorSeeds(std::uint64_t start) : state_(start) {}
  static std::unique_ptr<GeneratorSeeds> FromEntropy();
  std::uint32_t NextSeed() override;

 private:
  std::uint64_t state_;
};

class EngineRandom final : public RandomSource {
 public:
  explicit EngineRandom(std::uint32_t seed) : gen_(seed) {}
  float Value() override;
  int Range(int minInclusive, int maxExclusive) override;
  float Range(float minInclusive, float maxInclusive) override;

 private:
  Generator gen_;
};

}  // namespace tav
