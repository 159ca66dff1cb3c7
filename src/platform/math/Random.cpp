/*
 * Draws random integers and floats from one generator shared by the whole process. Both range()
 * overloads advance the same state, so after seed() the results depend on the order and kind of
 * calls. Without a seed, the first draw takes one from the system clock.
 */
#include "platform/math/Random.h"

#include <chrono>
#include <cstdint>

namespace nv {

namespace {

// PCG32: a 64-bit linear congruential state with a permuted 32-bit output.
class Generator {
 public:
  void seed(std::uint64_t value) {
    // Must be set before next() runs, since next() calls seed() while this is false and would
    // recurse without end.
    seeded_ = true;
    state_ = 0;
    next();
    state_ += value;
    next();
  }

  std::uint32_t next() {
    if (!seeded_)
      seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, which is undefined, into 0 when rotation is 0.
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
  }

  // Uniform in [0, bound) without modulo bias (multiply-and-reject).
  std::uint32_t below(std::uint32_t bound) {
    std::uint64_t product = static_cast<std::uint64_t>(next()) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
      // This is 2^32 mod bound; for bound 6 it is 4, so low values 0 to 3 are drawn again. The
      // outer test skips the division in most draws when bound is small.
      std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
      while (low < threshold) {
        product = static_cast<std::uint64_t>(next()) * bound;
        low = static_cast<std::uint32_t>(product);
      }
    }
    return static_cast<std::uint32_t>(product >> 32);
  }

 private:
  static constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
  static constexpr std::uint64_t kIncrement = 1442695040888963407ull;
  std::uint64_t state_ = 0;
  bool seeded_ = false;
};

Generator& generator() {
  static Generator g;
  return g;
}

}  // namespace

int Random::range(int minInclusive, int maxExclusive) {
  // An empty or reversed range gives the minimum and keeps a zero bound away from below().
  if (maxExclusive <= minInclusive) return minInclusive;
  // Subtracts in 64 bits because the full int range does not fit in an int.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + generator().below(span));
}

float Random::range(float minInclusive, float maxInclusive) {
  if (!(maxInclusive > minInclusive)) return minInclusive;
  // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes both ends reachable.
  double unit = static_cast<double>(generator().next() >> 8) / 16777215.0;
  double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * unit;
  auto result = static_cast<float>(value);
  // Guards against rounding past either end in the conversion to float.
  if (result < minInclusive) return minInclusive;
  if (result > maxInclusive) return maxInclusive;
  return result;
}

void Random::seed(unsigned seed) { generator().seed(seed); }

}  // namespace nv
