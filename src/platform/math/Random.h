#pragma once

namespace nv {

// The game's random numbers: one process-wide generator with our own algorithm, so a seed gives
// the same sequence on every platform and standard library. Until seed() is called the sequence
// starts from the clock, so launches differ.
class Random {
 public:
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive]; minInclusive when max is not above min.
  static float range(float minInclusive, float maxInclusive);
  static void seed(unsigned seed);
};

}  // namespace nv
