// Small game-wide helpers: text tests and parsing, active-object lookups, clip lengths.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/data/threshold.h"
#include "platform/animation/animator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace game {

class Util {
 public:
  Util() = delete;

  static bool IsNullOrEmpty(const char* s) { return s == nullptr || *s == '\0'; }
  static bool IsNullOrEmpty(std::string_view s) { return s.empty(); }

  // Seconds of the first clip of the animator's controller named exactly `pClipName`; 0 if none.
  static float animClipLength(const platform::Animator* pAnimator, std::string_view pClipName);

  // The first entry whose parent object has its own active flag set (the entry's own flag is
  // not looked at). Null entries and entries at the scene root (no parent) are skipped.
  static platform::GameObject* GetActiveGameObject(const std::vector<platform::GameObject*>& list);
  // The first direct child whose own active flag is set, or null.
  static platform::GameObject* GetActiveGameObject(const platform::Transform* pTransform);

  // Every T on the transform's object and its descendants, active objects only.
  template <class T>
  static std::vector<T*> GetT(const platform::Transform* pParent) {
    if (pParent == nullptr) return {};
    return pParent->GetGameObject()->GetComponentsInChildren<T>(false);
  }

  // The text as a 32-bit integer (surrounding spaces and a leading sign allowed), else 0.
  static int32_t ConvertStringToInt32(std::string_view pMsg);

  // The threshold reader of the data tables ("12+" reads as 12); see game/data/threshold.h.
  static std::optional<int32_t> ParseToMinInt2(std::string_view pText) {
    return game::ParseToMinInt2(pText);
  }
};

}  // namespace game
