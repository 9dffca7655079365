// A hash map that is stored as two parallel lists, `keys` and `values`.
//
// OnBeforeSerialize fills the lists from the map (in its enumeration order); OnAfterDeserialize
// rebuilds the map from the first min(keys, values) pairs, ignoring the rest. A key listed twice
// keeps its first value and is reported with an error naming its index, rather than failing the
// load. cereal archives call both hooks around save and load.
#pragma once

#include <algorithm>
#include <unordered_map>
#include <vector>

#include <cereal/types/vector.hpp>

#include "core/serialization.h"
#include "platform/core/format.h"
#include "platform/core/log.h"

namespace core {

template <class TKey, class TValue>
class SerializableDictionary : public std::unordered_map<TKey, TValue> {
 public:
  using Map = std::unordered_map<TKey, TValue>;
  using Map::Map;

  void OnBeforeSerialize() const {
    keys.clear();
    values.clear();
    keys.reserve(this->size());
    values.reserve(this->size());
    for (const auto& [key, value] : *this) {
      keys.push_back(key);
      values.push_back(value);
    }
  }

  void OnAfterDeserialize() {
    this->clear();
    const size_t n = std::min(keys.size(), values.size());
    for (size_t i = 0; i < n; ++i) {
      if (!this->emplace(keys[i], values[i]).second) {
        platform::Log::Error(platform::Format(
            "SerializableDictionary->OnAfterDeserialize: key at index {0} is listed twice; the "
            "first value is kept",
            i));
      }
    }
  }

  // The stored form; the map itself is not serialized.
  const std::vector<TKey>& StoredKeys() const { return keys; }
  const std::vector<TValue>& StoredValues() const { return values; }
  void SetStored(std::vector<TKey> storedKeys, std::vector<TValue> storedValues) {
    keys = std::move(storedKeys);
    values = std::move(storedValues);
  }

  template <class Archive>
  void save(Archive& archive) const {
    OnBeforeSerialize();
    archive(cereal::make_nvp("keys", keys), cereal::make_nvp("values", values));
  }
  template <class Archive>
  void load(Archive& archive) {
    archive(cereal::make_nvp("keys", keys), cereal::make_nvp("values", values));
    OnAfterDeserialize();
  }

 private:
  // Mutable: filling the stored form before a save does not change the map.
  mutable std::vector<TKey> keys;
  mutable std::vector<TValue> values;
};

}  // namespace core

// The map's own save/load from cereal/types/unordered_map.hpp would also match; use ours.
namespace cereal {
template <class Archive, class K, class V>
struct specialize<Archive, core::SerializableDictionary<K, V>,
                  cereal::specialization::member_load_save> {};
}  // namespace cereal
