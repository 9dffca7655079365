// Deep copies of object graphs.
//
// DeepCopyByBinary and DeepCopyByXml round-trip the object through cereal's binary or XML archive
// in memory; T needs cereal serialization (a serialize, or save and load, function). A null
// object gives null.
//
// DeepCopyByReflection copies through a declared field list: a class lists its fields as
//   static constexpr auto ReflectedFields() { return std::tuple{&Recipe::name, &Recipe::steps}; }
// and the copy is a new T (parameterless constructor) whose fields are copied the same way, in
// turn: numbers, text and other values by value; vectors element by element; unique_ptr and
// shared_ptr fields as new copies of what they point to (null stays null; the pointee's static
// type is copied). A null object at the top is an error ("DeepCloneTool->DeepCopyByReflection:
// object is null") and gives null.
#pragma once

#include <cereal/archives/binary.hpp>
#include <cereal/archives/xml.hpp>
#include <memory>
#include <sstream>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/core/log.h"

namespace game {

template <class T>
concept HasReflectedFields = requires {
  T::ReflectedFields();
};

class DeepCloneTool {
 public:
  DeepCloneTool() = default;

  template <class T>
  static std::unique_ptr<T> DeepCopyByBinary(const T* obj) {
    return RoundTrip<cereal::BinaryOutputArchive, cereal::BinaryInputArchive>(obj);
  }
  template <class T>
  static std::unique_ptr<T> DeepCopyByXml(const T* obj) {
    return RoundTrip<cereal::XMLOutputArchive, cereal::XMLInputArchive>(obj);
  }
  template <class T>
  static std::unique_ptr<T> DeepCopyByReflection(const T* obj) {
    if (obj == nullptr) {
      platform::Log::Error("DeepCloneTool->DeepCopyByReflection: object is null");
      return nullptr;
    }
    auto copy = std::make_unique<T>();
    CopyValue(*obj, *copy);
    return copy;
  }

 private:
  template <class Out, class In, class T>
  static std::unique_ptr<T> RoundTrip(const T* obj) {
    if (obj == nullptr) return nullptr;
    std::stringstream stream;
    {
      Out out(stream);
      out(*obj);
    }
    auto copy = std::make_unique<T>();
    {
      In in(stream);
      in(*copy);
    }
    return copy;
  }

  template <class T>
  struct IsVector : std::false_type {};
  template <class T, class A>
  struct IsVector<std::vector<T, A>> : std::true_type {};
  template <class T>
  struct IsUnique : std::false_type {};
  template <class T>
  struct IsUnique<std::unique_ptr<T>> : std::true_type {};
  template <class T>
  struct IsShared : std::false_type {};
  template <class T>
  struct IsShared<std::shared_ptr<T>> : std::true_type {};

  template <class T>
  static void CopyValue(const T& source, T& target) {
    if constexpr (HasReflectedFields<T>) {
      std::apply([&](auto... fields) { (CopyValue(source.*fields, target.*fields), ...); },
                 T::ReflectedFields());
    } else if constexpr (IsVector<T>::value) {
      target.clear();
      target.resize(source.size());
      for (size_t i = 0; i < source.size(); ++i) CopyValue(source[i], target[i]);
    } else if constexpr (IsUnique<T>::value) {
      target = source ? CopyPointee<typename T::element_type, T>(*source) : nullptr;
    } else if constexpr (IsShared<T>::value) {
      target =
          source
              ? T(CopyPointee<typename T::element_type, std::unique_ptr<typename T::element_type>>(
                    *source))
              : nullptr;
    } else {
      target = source;
    }
  }
  template <class E, class Ptr>
  static Ptr CopyPointee(const E& source) {
    if constexpr (HasReflectedFields<E>) {
      Ptr copy(new E());
      CopyValue(source, *copy);
      return copy;
    } else {
      return Ptr(new E(source));
    }
  }
};

}  // namespace game
