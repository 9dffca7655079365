/*
 * Makes a soft white dot texture and the template of a short particle burst. The template takes
 * its material from the resources by path, so "materials/puff" has to be loadable when it is
 * built.
 */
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
    // d is 1 at the middle of an edge and larger in the corners, where Saturate keeps the base of
    // pow from going negative. Halfway out, alpha is about 0.33.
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
  s.duration = 0.3f;
  s.loop = false;
  s.playOnAwake = true;
  s.burstCount = 14;
  s.maxParticles = 32;
  // Specks live just under the 0.3 duration; the fastest covers about 0.026 * 0.28 = 0.007 units.
  s.startLifetime = 0.28f;
  s.startSpeedMin = 0.008f;
  s.startSpeedMax = 0.026f;
  s.startSizeMin = 0.0014f;
  s.startSizeMax = 0.0028f;
  s.endSizeMultiplier = 0.6f;
  s.startColor = Color(1.0f, 0.98f, 0.95f, 0.95f);
  s.fadeOut = true;
  s.gravity = 0.04f;
  s.shapeRadius = 0.0012f;
  particles->SetMaterial(platform::Resources::Load<platform::Material>("materials/puff").Get());
  return t;
}

}  // namespace game::content
