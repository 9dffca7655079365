// Canvas groups: one alpha and two switches for a whole subtree of UI elements.
//
// The effective values multiply (alpha) or combine (the switches: all must allow) from a
// graphic up through every group on its object and its ancestors, stopping after a group that
// ignores its parents. A group at alpha 0 still blocks pointer hits unless told not to.
// `interactable` is kept for widgets that take it into account; the event system does not.
#pragma once

#include "platform/scene/behaviour.h"

namespace platform {

class GameObject;

class CanvasGroup : public Behaviour {
 public:
  CanvasGroup() = default;
  CanvasGroup(const CanvasGroup& other) = default;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  float Alpha() const { return alpha_; }
  // Clamped to 0..1.
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  // Effective values for an element on `object` (groups that are disabled or on inactive
  // objects do not count).
  static float EffectiveAlpha(const GameObject* object);
  static bool EffectiveBlocksRaycasts(const GameObject* object);
  static bool EffectiveInteractable(const GameObject* object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace platform
