/*
 * Forwards blend shape reads and writes to the skinned mesh renderer on the same object. Body
 * looks it up anew at each call, so no renderer pointer is kept that could go stale.
 */
#include "game/flow/body_blend_shapes.h"

#include <string>

#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace game {

platform::SkinnedMeshRenderer* BodyBlendShapes::Body() const {
  platform::GameObject* go = GetGameObject();
  return go != nullptr ? go->GetComponent<platform::SkinnedMeshRenderer>() : nullptr;
}

int BodyBlendShapes::BlendShapeIndex(std::string_view name) const {
  platform::SkinnedMeshRenderer* body = Body();
  // -1 stands for "no such shape", here because there is no mesh to search.
  if (body == nullptr || body->SharedMesh() == nullptr) return -1;
  return body->SharedMesh()->GetBlendShapeIndex(std::string(name));
}

float BodyBlendShapes::GetBlendShapeWeight(int index) const {
  platform::SkinnedMeshRenderer* body = Body();
  return body != nullptr ? body->GetBlendShapeWeight(index) : 0.0f;
}

void BodyBlendShapes::SetBlendShapeWeight(int index, float weight) {
  // Without a renderer the weight is dropped silently.
  if (platform::SkinnedMeshRenderer* body = Body()) body->SetBlendShapeWeight(index, weight);
}

}  // namespace game
