/*
 * Casts a probe from the object's pose and returns what it hits. Awake fetches the collider and
 * fixes the box size that both cast methods read, so it has to run before a Box probe is used.
 * SweptBox decides for both whether there is a box to sweep. Position and rotation are taken
 * afresh on each cast.
 */
#include "game/sculpt/collider_cast_trigger.h"

#include "platform/physics/box_collider.h"
#include "platform/scene/transform.h"

namespace game {

using platform::RaycastHit;
using platform::Vector3;

void ColliderCastTrigger::Awake() {
  m_colliderInfo = GetComponent<platform::Collider>();
  if (m_castType != CastType::Box) return;
  if (auto* box = dynamic_cast<platform::BoxCollider*>(m_colliderInfo.Get())) {
    // Multiplied per axis: a (1, 2, 1) box at scale (2, 2, 2) gives (2, 4, 2). Later scale changes
    // do not alter it.
    size = box->Size() * GetTransform()->LocalScale();
  }
}

const platform::BoxCollider* ColliderCastTrigger::SweptBox() const {
  if (m_castType != CastType::Box) return nullptr;
  return dynamic_cast<const platform::BoxCollider*>(m_colliderInfo.Get());
}

bool ColliderCastTrigger::CastCollider(RaycastHit& hit) const {
  hit = RaycastHit{};
  const platform::Transform* transform = GetTransform();
  std::optional<RaycastHit> found;
  if (m_castType == CastType::Point) {
    found =
        platform::Physics::Raycast(transform->Position(), transform->Forward(), dir, m_layerMask);
  } else if (const platform::BoxCollider* box = SweptBox()) {
    // The sweep takes half extents, so a size of (2, 4, 2) is passed as (1, 2, 1).
    found =
        platform::Physics::BoxCast(transform->TransformPoint(box->Center()), size * 0.5f,
                                   transform->Forward(), transform->Rotation(), dir, m_layerMask);
  }
  if (!found) return false;
  hit = *found;
  return true;
}

std::optional<std::vector<RaycastHit>> ColliderCastTrigger::CastColliderAll() const {
  const platform::Transform* transform = GetTransform();
  if (m_castType == CastType::Point) {
    return platform::Physics::RaycastAll(transform->Position(), transform->Forward(), dir,
                                         m_layerMask);
  }
  if (const platform::BoxCollider* box = SweptBox()) {
    return platform::Physics::BoxCastAll(transform->TransformPoint(box->Center()), size * 0.5f,
                                         transform->Forward(), transform->Rotation(), dir,
                                         m_layerMask);
  }
  // No value means this probe cannot cast, unlike an empty list, which is a cast that met nothing.
  return std::nullopt;
}

}  // namespace game
