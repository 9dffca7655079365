/*
 * Keeps the text functions in one process-wide map, which ParseLocalLanguageContent searches once
 * for each distinct placeholder in a value.
 */
#include "game/data/localization_utils.h"

#include <map>

namespace game {
namespace {

std::map<std::string, LocalizationUtils::TextFunction, std::less<>>& Functions() {
  // Made on the first call, so code registering during static initialization finds it ready;
  // std::less<> allows lookup by string_view without building a string.
  static std::map<std::string, LocalizationUtils::TextFunction, std::less<>> functions;
  return functions;
}

}  // namespace

void LocalizationUtils::Register(std::string name, TextFunction function) {
  Functions()[std::move(name)] = std::move(function);
}

void LocalizationUtils::Unregister(std::string_view name) {
  if (auto it = Functions().find(name); it != Functions().end()) Functions().erase(it);
}

const LocalizationUtils::TextFunction* LocalizationUtils::Find(std::string_view name) {
  auto it = Functions().find(name);
  // An empty function counts as absent, so a non-null result can be called.
  return it == Functions().end() || !it->second ? nullptr : &it->second;
}

}  // namespace game
