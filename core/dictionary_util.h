// Map helpers. A null map (or list) is given as a null pointer and answers with defaults.
//
// Create builds an unordered map from a list in list order; when two elements give the same key
// the first stays. GetOrAddNewValue stores a new value when the key is absent: for shared_ptr
// values a newly made object, else a value-initialised one; GetOrAddDefaultValue stores the
// default (null for pointers). Both return the value now under the key, or the default for a
// null map. ForEach visits every pair in the map's order with a (key, value) or (value) action.
#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core {

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
}  // namespace detail

class DictionaryUtil {
 public:
  DictionaryUtil() = delete;

  template <class T, class KeyFunc>
  static auto Create(const std::vector<T>* values, KeyFunc keyFunc) -> std::optional<
      std::unordered_map<std::decay_t<std::invoke_result_t<KeyFunc, const T&>>, T>> {
    using Key = std::decay_t<std::invoke_result_t<KeyFunc, const T&>>;
    if (values == nullptr) return std::nullopt;
    std::unordered_map<Key, T> map(values->size());
    for (const T& value : *values) map.try_emplace(keyFunc(value), value);
    return map;
  }
  template <class T, class KeyFunc, class ValueFunc>
  static auto Create(const std::vector<T>* contents, KeyFunc keyFunc, ValueFunc valueFunc)
      -> std::optional<
          std::unordered_map<std::decay_t<std::invoke_result_t<KeyFunc, const T&>>,
                             std::decay_t<std::invoke_result_t<ValueFunc, const T&>>>> {
    using Key = std::decay_t<std::invoke_result_t<KeyFunc, const T&>>;
    using Value = std::decay_t<std::invoke_result_t<ValueFunc, const T&>>;
    if (contents == nullptr) return std::nullopt;
    std::unordered_map<Key, Value> map(contents->size());
    for (const T& element : *contents) {
      Key key = keyFunc(element);
      if (!map.contains(key)) map.emplace(std::move(key), valueFunc(element));
    }
    return map;
  }

  template <class Map>
  static typename Map::mapped_type GetValue(const Map* dict, const typename Map::key_type& key) {
    if (dict == nullptr) return {};
    const auto found = dict->find(key);
    return found != dict->end() ? found->second : typename Map::mapped_type{};
  }

  template <class Map>
  static typename Map::mapped_type GetOrAddNewValue(Map* dict, const typename Map::key_type& key) {
    using Value = typename Map::mapped_type;
    if (dict == nullptr) return {};
    auto found = dict->find(key);
    if (found == dict->end()) {
      if constexpr (detail::IsSharedPtr<Value>::value) {
        found = dict->emplace(key, std::make_shared<typename Value::element_type>()).first;
      } else {
        found = dict->emplace(key, Value{}).first;
      }
    }
    return found->second;
  }

  template <class Map>
  static typename Map::mapped_type GetOrAddDefaultValue(Map* dict,
                                                        const typename Map::key_type& key) {
    if (dict == nullptr) return {};
    return dict->try_emplace(key).first->second;
  }

  template <class Map, class Action>
  static void ForEach(const Map* dict, Action&& action) {
    if (dict == nullptr) return;
    if constexpr (std::is_constructible_v<bool, Action>) {
      if (!action) return;
    }
    for (const auto& [key, value] : *dict) {
      if constexpr (std::is_invocable_v<Action, decltype(key), decltype(value)>) {
        action(key, value);
      } else {
        action(value);
      }
    }
  }
};

// Forwarders taking the map first.
class DictionaryExtensions {
 public:
  DictionaryExtensions() = delete;
  template <class Map>
  static typename Map::mapped_type GetValue(const Map* dict, const typename Map::key_type& key) {
    return DictionaryUtil::GetValue(dict, key);
  }
  template <class Map>
  static typename Map::mapped_type GetOrAddNewValue(Map* dict, const typename Map::key_type& key) {
    return DictionaryUtil::GetOrAddNewValue(dict, key);
  }
  template <class Map>
  static typename Map::mapped_type GetOrAddDefaultValue(Map* dict,
                                                        const typename Map::key_type& key) {
    return DictionaryUtil::GetOrAddDefaultValue(dict, key);
  }
  template <class Map, class Action>
  static void ForEach(const Map* dict, Action&& action) {
    DictionaryUtil::ForEach(dict, std::forward<Action>(action));
  }
};

}  // namespace core
