/*
 * Keeps the pigment colours in a map of maps, by kind and then by index, filled by Init and read
 * by GetItemColor. The index is a key, not a position, so it starts at 1.
 */
#include "game/flow/game_data_base.h"

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace game {
namespace {

// Scales 0..255 channels to 0..1 with full alpha; 51 becomes 0.2.
platform::Color Opaque(int r, int g, int b) {
  return platform::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                         static_cast<float>(b) / 255.0f, 1.0f);
}

}  // namespace

void GameDataBase::Init() {
  // emplace keeps an existing entry, so without clearing, a repeated Init would leave the old
  // colours in place.
  ItemDateBase.clear();
  std::map<int32_t, platform::Color> knife;
  knife.emplace(1, Opaque(103, 0, 152));
  knife.emplace(2, Opaque(127, 51, 8));
  knife.emplace(3, Opaque(111, 31, 29));
  knife.emplace(4, Opaque(0, 0, 0));
  knife.emplace(5, Opaque(255, 242, 0));
  // The shimmer pigment a rewarded video unlocks for one level.
  knife.emplace(6, Opaque(139, 94, 66));
  ItemDateBase.emplace(ItemType::Knife, std::move(knife));
}

platform::Color GameDataBase::GetItemColor(ItemType pType, int32_t pIndex) const {
  if (const auto kind = ItemDateBase.find(pType); kind != ItemDateBase.end()) {
    if (const auto colour = kind->second.find(pIndex); colour != kind->second.end()) {
      return colour->second;
    }
  }
  platform::Log::Error(
      platform::Format("GameDataBase->GetItemColor: no colour for item [{0}] index [{1}]; "
                       "transparent black instead.",
                       ToText(pType), pIndex));
  return platform::Color(0, 0, 0, 0);
}

}  // namespace game
