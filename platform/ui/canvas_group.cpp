/*
 * Works out the group values that apply to one UI element by walking from its object towards the
 * root. The three Effective queries share that walk and differ in what they gather: alpha
 * multiplies, while a switch ends the walk at the first group that says no. With no counting group
 * the result is 1 or true.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/scene/game_object.h"

namespace platform {
namespace {

// Calls `visit` for every counting group from `object` upward until it returns false or a group
// ignores its parents.
template <class Visit>
void WalkGroups(const GameObject* object, Visit visit) {
  for (const Transform* t = object ? object->GetTransform() : nullptr; t != nullptr;
       t = t->Parent()) {
    // Acted on only after the whole component list, so a second group on the same object still
    // counts.
    bool stop = false;
    for (const auto& component : t->GetGameObject()->Components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      if (group == nullptr || !group->IsActiveAndEnabled()) continue;
      if (!visit(*group)) return;
      stop = stop || group->IgnoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
  float alpha = 1.0f;
  WalkGroups(object, [&](const CanvasGroup& g) {
    alpha *= g.Alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* object) {
  bool blocks = true;
  WalkGroups(object, [&](const CanvasGroup& g) {
    blocks = g.BlocksRaycasts();
    return blocks;
  });
  return blocks;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* object) {
  bool interactable = true;
  WalkGroups(object, [&](const CanvasGroup& g) {
    interactable = g.Interactable();
    return interactable;
  });
  return interactable;
}

}  // namespace platform
