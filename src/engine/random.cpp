/*
 * Produces repeatable random numbers from a seed, with integer draws free of modulo bias. A small
 * mixing function expands seeds into generator state and also drives the stream of new seeds. Both
 * the seed stream and the engine's generator can rewind when a scene starts, which makes each
 * scene replay the same sequence.
 */
#include "engine/random.h"

#include <random>

namespace tav {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

Generator::Generator(std::uint32_t seed) {
  std::uint64_t s = seed;
  // SplitMix advances `s`, and different inputs mix to different outputs, so the two words cannot
  // both be zero, a state this generator would never leave.
  state_[0] = SplitMix(s);
  state_[1] = SplitMix(s);
}

std::uint32_t Generator::NextU32() {
  // xoroshiro128+
  std::uint64_t s0 = state_[0], s1 = state_[1];
  std::uint64_t result = s0 + s1;
  s1 ^= s0;
  state_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
  state_[1] = (s1 << 37) | (s1 >> 27);
  // The high half is kept because the lowest bits of xoroshiro128+ are its weakest.
  return static_cast<std::uint32_t>(result >> 32);
}


int Generator::Next(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since the distance between two ints can exceed an int.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t r;
  // For a span of 10 the limit is 4294967290, so the top six values are drawn again. One call may
  // thus advance the state more than once.
  do {
    r = NextU32();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

int Generator::Between(int minInclusive, int maxInclusive) {
  if (maxInclusive < minInclusive) return minInclusive;
  return Next(minInclusive, maxInclusive + 1);
}

std::unique_ptr<GeneratorSeeds> GeneratorSeeds::FromEntropy() {
  std::random_device rd;
  return std::make_unique<GeneratorSeeds>((std::uint64_t{rd()} << 32) | rd());
}

std::uint32_t GeneratorSeeds::NextSeed() { return static_cast<std::uint32_t>(SplitMix(state_) >> 32); }

void GeneratorSeeds::SceneStarts() {
  if (rewind_ == Rewind::EachScene) state_ = start_;
}

void EngineRandom::SceneStarts() {
  if (rewind_ == Rewind::EachScene) gen_ = Generator(seed_);
}

// The divisor is the largest 32-bit value, so both 0 and 1 can come out.
float EngineRandom::Value() { return static_cast<float>(gen_.NextU32() / 4294967295.0); }
int EngineRandom::Range(int minInclusive, int maxExclusive) { return gen_.Next(minInclusive, maxExclusive); }
float EngineRandom::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace tav
