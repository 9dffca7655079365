// Readable names of C++ types, for log messages and data files.
//
// FullTypeName<T>() is the demangled name ("platform::TextAsset", "std::vector<int, ...>");
// ShortTypeName<T>() (also TypeName<T>()) drops every namespace qualifier, also inside template
// arguments ("TextAsset", "Handle<TextAsset>"). Both are computed once per type.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace platform {

// The demangled form of a typeid name; the mangled name itself if demangling fails.
std::string DemangleTypeName(const char* mangled);
// `name` with every "ns::" qualifier removed, including "(anonymous namespace)::".
std::string StripNamespaces(std::string_view name);

template <class T>
const std::string& FullTypeName() {
  static const std::string name = DemangleTypeName(typeid(T).name());
  return name;
}

template <class T>
const std::string& ShortTypeName() {
  static const std::string name = StripNamespaces(FullTypeName<T>());
  return name;
}

template <class T>
const std::string& TypeName() {
  return ShortTypeName<T>();
}

}  // namespace platform
