#include "game/content/puff_generator.h"

#include <cmath>

#include "game/content/mesh_builder.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/texture2d.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"

namespace game::content {

std::unique_ptr<platform::Texture2D> BuildSoftDotTexture() {
  auto texture = PaintTexture(64, 64, "SoftDot", [](float u, float v) {
    const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
    const float a = std::pow(Saturate(1 - d), 1.6f);
    return Color(1, 1, 1, a);
  });
  texture->SetWrapMode(platform::TextureWrapMode::Clamp);
  return texture;
}

std::unique_ptr<platform::Template> BuildPuffTemplate() {
  auto t = std::make_unique<platform::Template>("Puff");
  t->Root()->SetName("Puff");
  auto* particles = t->Root()->AddComponent<platform::ParticleSystem>();
  platform::ParticleSettings& s = particles->Settings();
  s.duration = 0.5f;
  s.loop = false;
  s.playOnAwake = true;
  s.burstCount = 16;
  s.maxParticles = 32;
  s.startLifetime = 0.45f;
  s.startSpeedMin = 0.012f;
  s.startSpeedMax = 0.04f;
  s.startSizeMin = 0.0025f;
  s.startSizeMax = 0.005f;
  s.endSizeMultiplier = 2.2f;
  s.startColor = Color(1.0f, 0.97f, 0.93f, 0.85f);
  s.fadeOut = true;
  s.gravity = 0.01f;
  s.shapeRadius = 0.002f;
  particles->SetMaterial(platform::Resources::Load<platform::Material>("materials/puff").Get());
  return t;
}

}  // namespace game::content
