// List helpers. A negative count makes an empty list. GetRandomItem draws with the engine's
// random generator and gives the default for a null or empty list.
#pragma once

#include <vector>

#include "platform/math/random.h"

namespace core {

class ListUtil {
 public:
  ListUtil() = delete;

  template <class T>
  static std::vector<T> Create(int count, const T& value) {
    return std::vector<T>(count > 0 ? static_cast<size_t>(count) : 0, value);
  }
  template <class T>
  static std::vector<T> CreateArray(int count, const T& value) {
    return Create(count, value);
  }
  template <class T>
  static T GetRandomItem(const std::vector<T>* list) {
    if (list == nullptr || list->empty()) return T{};
    return (*list)[platform::Random::Range(0, static_cast<int>(list->size()))];
  }
};

}  // namespace core
