#pragma once
#include <cstdint>
#include <random>
#include <vector>

namespace nv {

// A bot's own seeded random choices, apart from the game's random: a seed plays the same way
// whatever the game draws. A sure or hopeless chance takes no draw, so a skill of 0 or 1 leaves
// the choices after it as they were.
class BotDice {
 public:
  explicit BotDice(std::uint32_t seed) : engine_(seed) {}

  // True with chance `p`; at 1 or more always and at 0 or less never, without a draw.
  bool chance(double p);
  // 0 to `count` - 1, all alike.
  int pick(int count);
  template <class T>
  const T& oneOf(const std::vector<T>& items) {
    return items[static_cast<size_t>(pick(static_cast<int>(items.size())))];
  }
  double between(double low, double high);
  // Around 0, with `spread` as its standard deviation.
  float normal(float spread);
  // The raw draw modulo `below` (0 without a draw when below <= 1): the monkey's, cheap and
  // near enough to even for where a child taps.
  int roll(int below);

 private:
  std::mt19937 engine_;
};

}  // namespace nv
