// A hash set stored as one list, `values`.
//
// OnBeforeSerialize fills the list from the set; OnAfterDeserialize rebuilds the set from the
// list in order (repeated elements collapse into one). cereal archives call both hooks.
#pragma once

#include <unordered_set>
#include <vector>

#include <cereal/types/vector.hpp>

#include "core/serialization.h"

namespace core {

template <class T>
class SerializableHashSet : public std::unordered_set<T> {
 public:
  using Set = std::unordered_set<T>;
  using Set::Set;

  void OnBeforeSerialize() const {
    values.clear();
    values.reserve(this->size());
    for (const T& value : *this) values.push_back(value);
  }
  void OnAfterDeserialize() {
    this->clear();
    for (const T& value : values) this->insert(value);
  }

  const std::vector<T>& StoredValues() const { return values; }
  void SetStored(std::vector<T> storedValues) { values = std::move(storedValues); }

  template <class Archive>
  void save(Archive& archive) const {
    OnBeforeSerialize();
    archive(cereal::make_nvp("values", values));
  }
  template <class Archive>
  void load(Archive& archive) {
    archive(cereal::make_nvp("values", values));
    OnAfterDeserialize();
  }

 private:
  mutable std::vector<T> values;  // the stored form; filling it does not change the set
};

}  // namespace core

namespace cereal {
template <class Archive, class T>
struct specialize<Archive, core::SerializableHashSet<T>, cereal::specialization::member_load_save> {
};
}  // namespace cereal
