/*
 * Finds the key and fill lights by walking the current world's objects afresh on each call, so no
 * light is cached, and keeps one ambient colour for the whole process, apart from the worlds.
 */
#include "platform/render/light.h"

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {
Color& Ambient() {
  static Color ambient{0.32f, 0.3f, 0.3f, 1.0f};
  return ambient;
}

Light* FirstLight(LightRole role) {
  World* world = World::Current();
  if (!world) return nullptr;
  for (const auto& object : world->Scene().Objects()) {
    // Inactive objects are passed over, so a later light of that role can stand in.
    if (!object->IsAlive() || !object->ActiveInHierarchy()) continue;
    if (Light* light = object->GetComponent<Light>();
        light && light->IsActiveAndEnabled() && light->Role() == role) {
      return light;
    }
  }
  return nullptr;
}
}  // namespace

Light* Light::Directional() {
  return FirstLight(LightRole::Key);
}

Light* Light::Fill() {
  return FirstLight(LightRole::Fill);
}

Color RenderSettings::AmbientLight() {
  return Ambient();
}
void RenderSettings::SetAmbientLight(const Color& color) {
  Ambient() = color;
}

}  // namespace platform
