// Providers of data-asset singletons.
//
// ScriptableSingletonProvider: a new in-memory TSingleton with its field defaults.
// ScriptableResourceSingletonProvider: the asset loaded from SingletonResourcePath() (default
// "singleton/<short name>"); when there is none, the warning
// "<provider class>->ProvideSingleton: can NOT load from resource path <path>, provide default."
// and then a new in-memory instance.
#pragma once

#include <memory>
#include <string>

#include "core/data_asset_type.h"
#include "core/singleton/singleton_provider.h"
#include "core/singleton/singleton_util.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"

namespace core::singleton {

template <class TSingleton>
class ScriptableSingletonProvider : public ISingletonProvider<TSingleton> {
 public:
  ProvidedSingleton<TSingleton> ProvideSingleton() override {
    return ProvidedSingleton<TSingleton>::Owned(std::make_unique<TSingleton>());
  }
};

template <class TSingleton>
class ScriptableResourceSingletonProvider : public ScriptableSingletonProvider<TSingleton>,
                                            public IResourceSingletonProvider {
 public:
  std::string SingletonResourcePath() const override {
    return SingletonUtil::DefaultResourcePath<TSingleton>();
  }
  ProvidedSingleton<TSingleton> ProvideSingleton() override {
    EnsureDataAssetType<TSingleton>();
    const std::string path = SingletonResourcePath();
    if (TSingleton* asset = platform::Resources::Load<TSingleton>(path).Get()) {
      return ProvidedSingleton<TSingleton>::Observed(asset);
    }
    platform::Log::Warning(platform::Format(
        "{0}->ProvideSingleton: can NOT load from resource path {1}, provide default.",
        Type::OfObject(*this).ShortName(), path));
    return ScriptableSingletonProvider<TSingleton>::ProvideSingleton();
  }
};

}  // namespace core::singleton
