/*
 * Turns compiler type names into readable ones: one step demangles, the other cuts qualifiers in a
 * single left-to-right pass.
 */
#include "platform/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace platform {

std::string DemangleTypeName(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

std::string StripNamespaces(std::string_view name) {
  constexpr std::string_view kAnonymous = "(anonymous namespace)::";
  std::string out;
  out.reserve(name.size());
  // Start in `out` of the identifier being copied; a following "::" erases back to it.
  size_t tokenStart = 0;
  size_t i = 0;
  while (i < name.size()) {
    // Must precede the character copy, whose handling of '(' and the space would move tokenStart.
    if (name.substr(i).starts_with(kAnonymous)) {
      i += kAnonymous.size();
      continue;
    }
    if (name.substr(i).starts_with("::")) {
      // In "Handle<a::B>" the '<' sets tokenStart to 7, so "::" cuts the "a" and leaves
      // "Handle<B>".
      out.resize(tokenStart);
      i += 2;
      continue;
    }
    const char c = name[i];
    out += c;
    ++i;
    const bool identifierChar =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!identifierChar) tokenStart = out.size();
  }
  return out;
}

}  // namespace platform
