// A marker for a configuration field whose enumeration holds a set of bit flags rather than one
// member, so a settings editor offers each flag as its own switch. It carries no run-time
// behaviour; components that have such a field declare one as a static member beside it.
#pragma once

namespace game::Veltworks {

struct EnumFlagAttribute {
  constexpr EnumFlagAttribute() = default;
  constexpr explicit EnumFlagAttribute(const char* displayName) : DisplayName(displayName) {}

  // The label shown for the field; null for the field's own name.
  const char* DisplayName = nullptr;
};

}  // namespace game::Veltworks
