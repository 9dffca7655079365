// A small particle system for puffs: bursts of camera-facing quads that fly out, grow, fade and
// die. It simulates in Update on scaled time and draws with its material (a sprite material,
// usually). Randomness comes from the engine's seedable generator.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace platform {

struct ParticleSettings {
  float duration = 1.0f;  // seconds of one emission cycle
  bool loop = false;
  bool playOnAwake = true;
  int burstCount = 12;        // particles emitted at the start of each cycle
  float rateOverTime = 0.0f;  // particles per second during a cycle
  int maxParticles = 200;
  float startLifetime = 0.6f;
  float startSpeedMin = 0.5f, startSpeedMax = 1.5f;
  float startSizeMin = 0.04f, startSizeMax = 0.08f;
  Color startColor = Color::White();
  float endSizeMultiplier = 1.8f;  // size at death relative to birth
  bool fadeOut = true;             // alpha falls to 0 over the lifetime
  float gravity = 0.0f;            // world units per second squared, downward
  float shapeRadius = 0.02f;       // particles start inside this sphere around the object
  bool destroyWhenDone = false;    // destroys its object once stopped and empty
};

struct Particle {
  Vector3 position{0, 0, 0};
  Vector3 velocity{0, 0, 0};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 0.05f;
  Color color = Color::White();
};

class ParticleSystem : public Renderer {
 public:
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);
  ~ParticleSystem() override;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  ParticleSettings& Settings() { return settings_; }
  const ParticleSettings& Settings() const { return settings_; }

  // Starts a cycle (bursts at once). Playing again restarts the cycle, keeping live particles.
  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  void Clear() { particles_.clear(); }
  void Emit(int count);
  // Playing, or particles still alive.
  bool IsRunning() const { return playing_ || !particles_.empty(); }
  bool IsPlaying() const { return playing_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }

  // Advances the simulation (Update calls this with the frame's scaled time).
  void Simulate(float seconds);

  Bounds WorldBounds() const override;
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  ParticleSettings settings_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;
  std::unique_ptr<Mesh> quads_;
};

}  // namespace platform
