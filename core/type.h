// Exact runtime types with readable names, for registries keyed by type and for messages.
//
// Type::Of<T>() is the static type T; Type::OfObject(x) is the dynamic (most derived) type of a
// polymorphic object, else its static type. Two Types are equal exactly when they name the same
// C++ type: a derived class is never equal to its base. ShortName() has every namespace removed
// ("DebugSettings"), FullName() is the demangled name ("core::DebugSettings").
// Names are computed once per type. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace core {

class Type {
 public:
  template <class T>
  static Type Of() {
    return Type(typeid(T));
  }
  template <class T>
  static Type OfObject(const T& object) {
    return Type(typeid(object));  // dynamic for polymorphic T, static otherwise
  }
  explicit Type(const std::type_info& info);

  std::type_index Index() const { return info_->index; }
  const std::string& ShortName() const { return info_->shortName; }
  const std::string& FullName() const { return info_->fullName; }

  friend bool operator==(const Type& a, const Type& b) { return a.info_ == b.info_; }
  friend bool operator<(const Type& a, const Type& b) { return a.info_->index < b.info_->index; }

 private:
  struct Info {
    std::type_index index;
    std::string fullName;
    std::string shortName;
  };
  const Info* info_;
};

// Address of the most derived object: the identity of an object seen through any of its bases.
template <class T>
const void* ObjectIdentity(const T* object) {
  if (object == nullptr) return nullptr;
  if constexpr (std::is_polymorphic_v<T>) {
    return dynamic_cast<const void*>(object);
  } else {
    return object;
  }
}

}  // namespace core

template <>
struct std::hash<core::Type> {
  size_t operator()(const core::Type& type) const noexcept {
    return std::hash<std::type_index>()(type.Index());
  }
};
