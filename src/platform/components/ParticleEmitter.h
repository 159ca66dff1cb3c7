#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {

// Short bursts of small pictures (stars, dots) thrown out from the object's position, pulled by
// gravity and fading out. Settings are in world units; under a canvas they are converted with the
// canvas pixels per world unit of the default camera, so one setting looks alike in both.
// Particles stay where they were thrown: moving the emitter does not drag them along.
class ParticleEmitter : public ComponentOf<ParticleEmitter> {
 public:
  static constexpr const char* kType = "ParticleEmitter";

  struct Particle {
    Vec3 position;  // world units, or canvas pixels under a canvas
    Vec3 velocity;
    float age = 0, lifetime = 1;
    float size = 0.3f;
    float angle = 0, spin = 0;  // degrees, degrees per second
    Color color;
  };

  std::string sprite = "star_solid";
  Color color = Color::white();
  bool randomHue = false;  // each particle gets a cheerful colour of its own
  float minLifetime = 0.8f, maxLifetime = 1.2f;
  float minSpeed = 2.0f, maxSpeed = 5.0f;
  float minSize = 0.25f, maxSize = 0.5f;
  float gravity = 9.0f;       // pulls towards -y
  float spreadDegrees = 360;  // cone around straight up; 360 = every direction
  float maxSpin = 360;
  int sortingOrder = 10;   // world drawing order, as SpriteRenderer's
  std::uint32_t seed = 0;  // 0: take the next seed of a process-wide sequence

  void emit(int count);
  void clear() { run_.particles.clear(); }
  const std::vector<Particle>& particles() const { return run_.particles; }
  int aliveCount() const { return static_cast<int>(run_.particles.size()); }
  long long emittedCount() const { return run_.emitted; }

  void describe(Inspector& out) const override;

 protected:
  void update() override;
  void onDisable() override { run_.particles.clear(); }

 private:
  // Run-time state; a clone of a template starts without its particles.
  struct Run {
    std::vector<Particle> particles;
    long long emitted = 0;
    std::uint32_t state = 0;
    Run() = default;
    Run(const Run&) {}
    Run& operator=(const Run&) { return *this; }
  };
  Run run_;

  float random01();
  float range(float low, float high) { return low + (high - low) * random01(); }
};

}  // namespace nv
