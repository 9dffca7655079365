/*
 * Looks up clip lengths and active objects, and parses integers. Each function answers a failed
 * lookup or parse with 0 or null, so callers can't tell a real 0 from a failure.
 */
#include "game/common/util.h"

#include <charconv>

namespace game {

float Util::animClipLength(const platform::Animator* pAnimator, std::string_view pClipName) {
  if (pAnimator == nullptr) return 0.0f;
  const platform::AnimatorController* controller = pAnimator->RuntimeAnimatorController();
  if (controller == nullptr) return 0.0f;
  for (const platform::AnimationClip* clip : controller->AnimationClips()) {
    if (clip->Name() == pClipName) return clip->Length();
  }
  return 0.0f;
}

platform::GameObject* Util::GetActiveGameObject(const std::vector<platform::GameObject*>& list) {
  for (platform::GameObject* go : list) {
    if (!platform::IsAlive(go)) continue;
    const platform::Transform* parent = go->GetTransform()->Parent();
    // Only the parent's own flag is read; an inactive grandparent doesn't rule the entry out.
    if (parent != nullptr && parent->GetGameObject()->ActiveSelf()) return go;
  }
  return nullptr;
}

platform::GameObject* Util::GetActiveGameObject(const platform::Transform* pTransform) {
  if (pTransform == nullptr) return nullptr;
  for (const platform::Transform* child : pTransform->Children()) {
    if (child->GetGameObject()->ActiveSelf()) return child->GetGameObject();
  }
  return nullptr;
}

int32_t Util::ConvertStringToInt32(std::string_view pMsg) {
  auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (!pMsg.empty() && isSpace(pMsg.front())) pMsg.remove_prefix(1);
  while (!pMsg.empty() && isSpace(pMsg.back())) pMsg.remove_suffix(1);
  if (pMsg.starts_with('+')) {
    pMsg.remove_prefix(1);
    // `from_chars` takes a minus but no plus, so the plus is stripped by hand. Without this test
    // "+-5" would read as -5.
    if (pMsg.starts_with('-')) return 0;
  }
  int32_t value = 0;
  const auto [end, error] = std::from_chars(pMsg.data(), pMsg.data() + pMsg.size(), value);
  // The whole text must be used up: "12a" stops early and gives 0, as does "2147483648", which is
  // out of range.
  if (error != std::errc() || end != pMsg.data() + pMsg.size() || pMsg.empty()) return 0;
  return value;
}

}  // namespace game
