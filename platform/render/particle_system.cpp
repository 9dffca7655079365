/*
 * Simulates short-lived particles in world space and turns them into one mesh of camera-facing
 * quads. Update passes the frame time to Simulate, which ages and moves the live particles, drops
 * the expired ones and then calls Emit for what the current cycle owes. CollectDraws rebuilds the
 * quads from particles_ for the given camera without advancing the simulation.
 */
#include "platform/render/particle_system.h"

#include "platform/math/random.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace platform {

// A copy takes the renderer base and the settings only: it starts stopped, with no particles and
// no mesh.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other), settings_(other.settings_) {}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Awake() {
  if (settings_.playOnAwake) Play();
}

void ParticleSystem::Update() {
  Simulate(Time::DeltaTime());
}

void ParticleSystem::Play() {
  playing_ = true;
  cycleTime_ = 0.0f;
  emitDebt_ = 0.0f;
  Emit(settings_.burstCount);
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::Emit(int count) {
  const Vector3 origin = GetTransform() ? GetTransform()->Position() : Vector3(0);
  // Particles past the cap are dropped, not owed: with 195 alive and a cap of 200, a burst of 12
  // adds 5.
  for (int i = 0; i < count && ParticleCount() < settings_.maxParticles; ++i) {
    // A uniform direction: normalised cube samples, rejecting the corners.
    Vector3 dir(0, 1, 0);
    // About half the samples fall inside the sphere; after eight misses the direction stays
    // straight up. The lower bound on len avoids dividing by nearly zero.
    for (int tries = 0; tries < 8; ++tries) {
      Vector3 d(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
      const float len = glm::length(d);
      if (len > 1e-3f && len <= 1.0f) {
        dir = d / len;
        break;
      }
    }
    Particle p;
    p.position = origin + dir * (settings_.shapeRadius * Random::Value());
    p.velocity = dir * Random::Range(settings_.startSpeedMin, settings_.startSpeedMax);
    p.lifetime = settings_.startLifetime;
    p.size = Random::Range(settings_.startSizeMin, settings_.startSizeMax);
    p.color = settings_.startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0.0f) return;
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity.y -= settings_.gravity * seconds;
    p.position += p.velocity * seconds;
  }
  // Removal comes before emission, so expired particles free room under the cap and new ones are
  // not aged in the step that creates them.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (playing_) {
    cycleTime_ += seconds;
    // The fraction carries over: at 10 per second a 0.25 s step owes 2.5, emits 2 and keeps 0.5,
    // so the next such step emits 3.
    emitDebt_ += settings_.rateOverTime * seconds;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    if (due > 0) Emit(due);
    if (cycleTime_ >= settings_.duration) {
      if (settings_.loop) {
        // Subtracting keeps the overshoot: 1.02 s into a 1 s cycle, the next one starts at 0.02.
        cycleTime_ -= settings_.duration;
        Emit(settings_.burstCount);
      } else {
        playing_ = false;
      }
    }
  }
  if (settings_.destroyWhenDone && !IsRunning() && GetGameObject() != nullptr) {
    Destroy(GetGameObject());
  }
}

Bounds ParticleSystem::WorldBounds() const {
  Bounds b(GetTransform()->Position(), Vector3(0));
  for (const Particle& p : particles_) b.Encapsulate(p.position);
  return b;
}

void ParticleSystem::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) {
  Material* material = GetMaterial();
  if (material == nullptr || particles_.empty()) return;
  if (!quads_) quads_ = std::make_unique<Mesh>("particles");
  const Transform* cam = camera.GetTransform();
  const Vector3 right = cam->Right(), up = cam->Up(), facing = -cam->Forward();
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<Color32> colors;
  std::vector<int> triangles;
  for (const Particle& p : particles_) {
    const float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
    // Half the edge length: size 0.08 with multiplier 1.8 at t = 0.5 gives 0.08 * 1.4 * 0.5 =
    // 0.056.
    const float half = p.size * (1.0f + (settings_.endSizeMultiplier - 1.0f) * t) * 0.5f;
    Color c = p.color;
    if (settings_.fadeOut) c.a *= 1.0f - t;
    const Color32 c32(c);
    const int base = static_cast<int>(vertices.size());
    // Clockwise as the camera sees it: bottom left, top left, top right, bottom right.
    vertices.push_back(p.position + (-right - up) * half);
    vertices.push_back(p.position + (-right + up) * half);
    vertices.push_back(p.position + (right + up) * half);
    vertices.push_back(p.position + (right - up) * half);
    uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    for (int k = 0; k < 4; ++k) {
      normals.push_back(facing);
      colors.push_back(c32);
    }
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  quads_->Clear();
  quads_->SetVertices(std::move(vertices));
  quads_->SetNormals(std::move(normals));
  quads_->SetUv(std::move(uv));
  quads_->SetColors32(std::move(colors));
  quads_->SetTriangles(std::move(triangles));
  quads_->RecalculateBounds();
  // The vertices are already in world space, hence the identity matrix. The item borrows quads_,
  // which the next call refills, so it must be used before then.
  out.push_back({quads_.get(), 0, material, Matrix4x4(1.0f), this});
}

}  // namespace platform
