// Markers an editor would honour on stored fields. Nothing at run time reads them; they exist so
// settings classes can state the intent next to the field.
#pragma once

#include <string>

namespace core {

// The field is shown but not editable (only while playing, if OnlyOnPlayMode).
struct ReadOnlyAttribute {
  ReadOnlyAttribute() = default;
  explicit ReadOnlyAttribute(bool onlyOnPlayMode) : OnlyOnPlayMode(onlyOnPlayMode) {}
  bool OnlyOnPlayMode = false;
};

// The enumeration field is edited as a set of flags, under DisplayName if given.
struct EnumFlagAttribute {
  EnumFlagAttribute() = default;
  explicit EnumFlagAttribute(std::string name) : DisplayName(std::move(name)), hasName(true) {}
  std::string DisplayName;  // empty and !HasDisplayName() for the parameterless form
  bool HasDisplayName() const { return hasName; }

 private:
  bool hasName = false;
};

}  // namespace core
