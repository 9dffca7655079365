// The named text functions that localized values call through "{script=Name}" placeholders.
//
// A function takes nothing and returns the text that replaces its placeholder. The game declares
// none at present; code registers them by name at start-up. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

class LocalizationUtils {
 public:
  using TextFunction = std::function<std::string()>;

  LocalizationUtils() = delete;

  // Registers (or replaces) the function called by "{script=<name>}".
  static void Register(std::string name, TextFunction function);
  static void Unregister(std::string_view name);
  // The function of that name, or null.
  static const TextFunction* Find(std::string_view name);
};

}  // namespace game
