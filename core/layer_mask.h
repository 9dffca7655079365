// A 32-bit set of render layers (bit n = layer n), as stored by settings.
#pragma once

#include <cstdint>
#include <string>

namespace core {

struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : value(bits) {}
  // A plain 32-bit int taken as the mask's bits.
  static constexpr LayerMask FromInt(int32_t bits) {
    return LayerMask(static_cast<uint32_t>(bits));
  }

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
  }
  friend constexpr bool operator==(const LayerMask&, const LayerMask&) = default;

  template <class Archive>
  void serialize(Archive& archive) {
    archive(value);
  }
};

// The mask's bits as an unsigned number, "LayerMask(5)".
inline std::string ToText(const LayerMask& mask) {
  return "LayerMask(" + std::to_string(mask.value) + ")";
}

}  // namespace core
