// Providers of component singletons.
//
// ComponentSingletonProvider: a new scene object "_Singleton_<short name>" with a TSingleton
// added (its creation hooks run inside the add).
// ComponentResourceSingletonProvider: ObjectUtil::Instantiate<TSingleton> of the template at
// SingletonResourcePath() (default "singleton/<short name>"), at the scene root with the Local
// stay option; null if the template or its component is missing.
#pragma once

#include <string>

#include "core/object_util.h"
#include "core/singleton/singleton_provider.h"
#include "core/singleton/singleton_util.h"
#include "platform/scene/game_object.h"

namespace core::singleton {

template <class TSingleton>
class ComponentSingletonProvider : public ISingletonProvider<TSingleton> {
 public:
  ProvidedSingleton<TSingleton> ProvideSingleton() override {
    platform::GameObject* go =
        platform::GameObject::Create("_Singleton_" + Type::Of<TSingleton>().ShortName());
    return ProvidedSingleton<TSingleton>::Observed(go->AddComponent<TSingleton>());
  }
};

template <class TSingleton>
class ComponentResourceSingletonProvider : public ISingletonProvider<TSingleton>,
                                           public IResourceSingletonProvider {
 public:
  std::string SingletonResourcePath() const override {
    return SingletonUtil::DefaultResourcePath<TSingleton>();
  }
  ProvidedSingleton<TSingleton> ProvideSingleton() override {
    return ProvidedSingleton<TSingleton>::Observed(ObjectUtil::Instantiate<TSingleton>(
        std::string_view(SingletonResourcePath()), nullptr, TransformUtil::StayOption::Local));
  }
};

}  // namespace core::singleton
