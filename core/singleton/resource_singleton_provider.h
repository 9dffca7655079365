// Providers that load the singleton from the resources.
//
// ResourceSingletonProvider: the loaded asset itself (the resource cache owns it).
// InstantiateResourceSingletonProvider: a copy of the loaded asset, owned by the singleton.
// Both give null when there is no asset of type TSingleton at SingletonResourcePath() (default
// "singleton/<short name>"); the loader logs why. TSingleton is registered as a data asset type
// under its short name on first use when it can be read from JSON (data_asset_type.h).
#pragma once

#include <memory>
#include <string>

#include "core/data_asset_type.h"
#include "core/singleton/singleton_provider.h"
#include "core/singleton/singleton_util.h"
#include "platform/resources/resources.h"

namespace core::singleton {

template <class TSingleton>
class ResourceSingletonProvider : public ISingletonProvider<TSingleton>,
                                  public IResourceSingletonProvider {
 public:
  std::string SingletonResourcePath() const override {
    return SingletonUtil::DefaultResourcePath<TSingleton>();
  }
  ProvidedSingleton<TSingleton> ProvideSingleton() override {
    EnsureDataAssetType<TSingleton>();
    return ProvidedSingleton<TSingleton>::Observed(
        platform::Resources::Load<TSingleton>(SingletonResourcePath()).Get());
  }
};

template <class TSingleton>
class InstantiateResourceSingletonProvider : public ISingletonProvider<TSingleton>,
                                             public IResourceSingletonProvider {
 public:
  std::string SingletonResourcePath() const override {
    return SingletonUtil::DefaultResourcePath<TSingleton>();
  }
  ProvidedSingleton<TSingleton> ProvideSingleton() override {
    static_assert(std::is_copy_constructible_v<TSingleton>,
                  "an instantiated resource singleton is a copy of its asset");
    EnsureDataAssetType<TSingleton>();
    const TSingleton* asset = platform::Resources::Load<TSingleton>(SingletonResourcePath()).Get();
    if (asset == nullptr) return nullptr;
    return ProvidedSingleton<TSingleton>::Owned(std::make_unique<TSingleton>(*asset));
  }
};

}  // namespace core::singleton
