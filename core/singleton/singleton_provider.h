// Providers make (or load) the instance of a singleton when none exists.
//
// A provider returns a ProvidedSingleton: the instance and, when the provider made a plain object
// or an in-memory data asset, its ownership. Instances the engine owns (components, loaded
// assets) come back observed only. An empty result means the provider failed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace core::singleton {

template <class T>
class ProvidedSingleton {
 public:
  ProvidedSingleton() = default;
  ProvidedSingleton(std::nullptr_t) {}

  static ProvidedSingleton Owned(std::unique_ptr<T> instance) {
    ProvidedSingleton result;
    result.pointer_ = instance.get();
    result.owner_ = std::move(instance);
    return result;
  }
  static ProvidedSingleton Observed(T* instance) {
    ProvidedSingleton result;
    result.pointer_ = instance;
    return result;
  }

  T* Get() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  bool OwnsInstance() const { return owner_ != nullptr; }
  // The ownership, if the provider made the instance; the pointer stays readable.
  std::unique_ptr<T> TakeOwnership() { return std::move(owner_); }

 private:
  T* pointer_ = nullptr;
  std::unique_ptr<T> owner_;
};

template <class TSingleton>
class ISingletonProvider {
 public:
  virtual ~ISingletonProvider() = default;
  virtual ProvidedSingleton<TSingleton> ProvideSingleton() = 0;
};

// A provider that loads from a resource path.
class IResourceSingletonProvider {
 public:
  virtual ~IResourceSingletonProvider() = default;
  virtual std::string SingletonResourcePath() const = 0;
};

}  // namespace core::singleton
