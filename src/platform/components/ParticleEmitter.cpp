/*
 * Throws out particles in bursts and moves them frame by frame. emit() draws each particle's
 * values from a generator private to the emitter, and update() ages them, moves them and removes
 * the expired ones. The draws come in a fixed order, so a nonzero seed repeats the same random
 * sequence; an extra draw would shift the ones after it.
 */
#include "platform/components/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/components/Camera.h"
#include "platform/components/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Time.h"

namespace nv {

namespace {
// Canvas pixels per world unit with the default camera: interface emitters scale by it.
constexpr float kCanvasPixelsPerUnit = Canvas::kHeight / (2 * Camera::kDefaultSize);

std::uint32_t nextSeed() {
  static std::uint32_t sequence = 0x9e3779b9u;
  sequence = sequence * 1664525u + 1013904223u;
  // The lowest bit is set so the seed is never 0, which random01() reads as not yet seeded.
  return sequence | 1u;
}

Color cheerfulColor(float t) {
  static const Color palette[] = {Color::rgb(0xff5a5f), Color::rgb(0xffb400), Color::rgb(0x3ecf6e),
                                  Color::rgb(0x3aa0ff), Color::rgb(0xb36bff), Color::rgb(0xff7ac6)};
  int i = std::clamp(static_cast<int>(t * 6), 0, 5);
  return palette[i];
}
}  // namespace

float ParticleEmitter::random01() {
  if (run_.state == 0) run_.state = seed ? seed : nextSeed();
  // xorshift32: small, fast and the same on every platform.
  std::uint32_t x = run_.state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  run_.state = x;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::emit(int count) {
  GameObject* o = gameObject();
  if (!o || count <= 0) return;
  float unit = o->isUi() ? kCanvasPixelsPerUnit : 1.0f;
  Vec3 origin = o->position();
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    float spread = std::clamp(spreadDegrees, 0.0f, 360.0f) * kPi / 180.0f;
    // A spread of 90 gives directions from 45 up to 135 degrees, centred on straight up.
    float direction = kPi / 2 + (random01() - 0.5f) * spread;
    float speed = range(minSpeed, maxSpeed) * unit;
    p.velocity = {std::cos(direction) * speed, std::sin(direction) * speed, 0};
    // At least 0.05 seconds, even when both limits are 0.
    p.lifetime = std::max(0.05f, range(minLifetime, maxLifetime));
    p.size = range(minSize, maxSize) * unit;
    p.angle = range(0, 360);
    p.spin = range(-maxSpin, maxSpin);
    p.color = randomHue ? cheerfulColor(random01()).withAlpha(color.a) : color;
    run_.particles.push_back(p);
  }
  run_.emitted += count;
}

void ParticleEmitter::update() {
  float dt = Time::deltaTime();
  GameObject* o = gameObject();
  float fall = gravity * (o && o->isUi() ? kCanvasPixelsPerUnit : 1.0f);
  auto& list = run_.particles;
  for (Particle& p : list) {
    p.age += dt;
    // Velocity changes before position, so this frame's fall already counts in the move.
    p.velocity.y -= fall * dt;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
  }
  list.erase(std::remove_if(list.begin(), list.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
             list.end());
}

void ParticleEmitter::describe(Inspector& out) const {
  out.field("alive", aliveCount());
  out.field("emitted", run_.emitted);
}

}  // namespace nv
