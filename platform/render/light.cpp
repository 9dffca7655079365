#include "platform/render/light.h"

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {
Color& Ambient() {
  static Color ambient{0.32f, 0.3f, 0.3f, 1.0f};
  return ambient;
}
}  // namespace

Light* Light::Directional() {
  World* world = World::Current();
  if (!world) return nullptr;
  for (const auto& object : world->Scene().Objects()) {
    if (!object->IsAlive() || !object->ActiveInHierarchy()) continue;
    if (Light* light = object->GetComponent<Light>(); light && light->IsActiveAndEnabled()) {
      return light;
    }
  }
  return nullptr;
}

Color RenderSettings::AmbientLight() {
  return Ambient();
}
void RenderSettings::SetAmbientLight(const Color& color) {
  Ambient() = color;
}

}  // namespace platform
