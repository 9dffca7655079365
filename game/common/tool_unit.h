// The game's grab-bag of scene, touch, list and date helpers.
//
// RemoveAllChildrenImmediate detaches every direct child to the scene root at once (keeping its
// world pose) and destroys it at the end of the frame. RandomSort returns a new list built by
// inserting each item, in order, at a uniformly drawn index 0..length-1 of the list so far (0 into
// the empty list): the list is never extended at its end, so the first item always ends up last.
// TouchPosition needs at least one touch (asserted). DecodeTime reads `value` with exactly the
// pattern `format`, in the date tokens yyyy yy MM M dd d HH H mm m ss s fff, with any other
// character (or 'quoted' text, or a \-escaped character) matching itself; a value that does not
// match, or names no real date, gives nullopt and an error naming both.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/rotation.h"
#include "platform/scene/game_object.h"

namespace game {

struct DateTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

class ToolUnit {
 public:
  ToolUnit() = delete;

  static void RemoveAllChildrenImmediate(platform::Transform* obj);
  static void DestroyGameObject(platform::GameObject* obj);

  template <class T>
  static std::vector<T> RandomSort(const std::vector<T>& list) {
    return RandomSort(list, TimeSeed());
  }
  // The same with a given seed, for a reproducible order.
  template <class T>
  static std::vector<T> RandomSort(const std::vector<T>& list, uint32_t seed) {
    std::minstd_rand generator(seed);
    std::vector<T> sorted;
    sorted.reserve(list.size());
    for (const T& item : list) {
      const size_t last = sorted.empty() ? 0 : sorted.size() - 1;
      const size_t index = std::uniform_int_distribution<size_t>(0, last)(generator);
      sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(index), item);
    }
    return sorted;
  }

  // Screen position of the first current touch.
  static platform::Vector2 TouchPosition();
  // Whether the first current touch is over a UI element; false (after an error) with no touch.
  static bool IsUITouched();

  static std::optional<DateTime> DecodeTime(std::string_view value, std::string_view format);

  // Any UI graphic with GetColor/SetColor: the alpha changes, red, green and blue stay.
  template <class Graphic>
  static void SetGraphicAlpha(Graphic* pTarget, float pAlpha) {
    if (pTarget == nullptr) return;
    platform::Color color = pTarget->GetColor();
    color.a = pAlpha;
    pTarget->SetColor(color);
  }

 private:
  static uint32_t TimeSeed();
};

}  // namespace game
