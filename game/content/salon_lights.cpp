/*
 * Places two lights in the scene, sets the global ambient colour and returns the lights for later
 * adjustment. It looks for no existing rig, so a second call adds a second pair.
 */
#include "game/content/salon_lights.h"

#include "platform/render/light.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace game::content {

SalonLights AddSalonLights() {
  using platform::Color;
  using platform::GameObject;
  using platform::Vector3;
  SalonLights lights;
  GameObject* keyObject = GameObject::Create("Key Light");
  // The vector is the way the light travels: negative y shines downward, while the fill's +0.1
  // shines slightly up.
  keyObject->GetTransform()->SetRotation(
      platform::LookRotation(glm::normalize(Vector3(0.45f, -0.5f, 0.75f))));
  lights.key = keyObject->AddComponent<platform::Light>();
  lights.key->SetColor(Color(1.0f, 0.94f, 0.86f, 1.0f));
  lights.key->SetIntensity(0.85f);
  GameObject* fillObject = GameObject::Create("Fill Light");
  fillObject->GetTransform()->SetRotation(
      platform::LookRotation(glm::normalize(Vector3(-0.6f, 0.1f, 0.8f))));
  lights.fill = fillObject->AddComponent<platform::Light>();
  lights.fill->SetRole(platform::LightRole::Fill);
  lights.fill->SetColor(Color(1.0f, 0.84f, 0.74f, 1.0f));
  // About 0.28 of the key's intensity, so the key still shapes the face.
  lights.fill->SetIntensity(0.24f);
  platform::RenderSettings::SetAmbientLight(Color(0.22f, 0.2f, 0.22f, 1.0f));
  return lights;
}

}  // namespace game::content
