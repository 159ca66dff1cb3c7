#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

// Walks its object back and forth between where it starts and `movingdir` away, easing in and out,
// and turns it round (mirrors x) at each end. The phase moves a fixed step per frame, not per
// second.
class Movement : public nv::ComponentOf<Movement> {
 public:
  static constexpr const char* kType = "Movement";

  nv::Vec3 movingdir{};
  float deltamove = 0.1f;
  nv::Vec3 targetpos{};
  nv::Vec3 currentpos{};
  std::int8_t dir = 1;
  float val = 0;

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;
  void update() override;
};
