// The shared steps of the framework singletons: create through a provider, look up, bind in the
// instance container, and the optional callbacks.
//
// Create<TSingleton, TProvider>():
//   1. an instance already bound under exactly TSingleton is returned as is (no provider is made,
//      no callback runs);
//   2. otherwise a new TProvider's ProvideSingleton() is asked;
//   3. a result is bound under its runtime class, told OnSingletonCreated if it implements
//      ISingletonCreateHandler, and returned (with its ownership, if the provider made it);
//   4. no result: the error "SingletonUtil->Create: can NOT create singleton [S] by provider [P]"
//      (short names) and an empty result.
#pragma once

#include <string>
#include <type_traits>

#include "core/instance_container.h"
#include "core/singleton/singleton_handlers.h"
#include "core/singleton/singleton_provider.h"
#include "core/type.h"
#include "platform/core/format.h"
#include "platform/core/log.h"

namespace core::singleton {

class SingletonUtil {
 public:
  SingletonUtil() = delete;

  template <class TSingleton, class TProvider>
  static ProvidedSingleton<TSingleton> Create() {
    static_assert(std::is_base_of_v<ISingletonProvider<TSingleton>, TProvider>,
                  "TProvider must implement ISingletonProvider<TSingleton>");
    if (TSingleton* bound = Get<TSingleton>())
      return ProvidedSingleton<TSingleton>::Observed(bound);
    TProvider provider;
    ProvidedSingleton<TSingleton> made = provider.ProvideSingleton();
    if (made) {
      Bind(made.Get());
      CallOnCreateIfPossible(made.Get());
      return made;
    }
    platform::Log::Error(
        platform::Format("SingletonUtil->Create: can NOT create singleton [{0}] by provider [{1}]",
                         Type::Of<TSingleton>().ShortName(), Type::Of<TProvider>().ShortName()));
    return nullptr;
  }

  // The instance bound under exactly TSingleton, or null.
  template <class TSingleton>
  static TSingleton* Get() {
    return InstanceContainer::Get<TSingleton>();
  }
  // Under the object's own runtime class.
  template <class T>
  static void Bind(T* singleton) {
    InstanceContainer::Bind(singleton);
  }
  // Every type binding of the object.
  template <class T>
  static void Unbind(T* singleton) {
    InstanceContainer::UnbindAll(singleton);
  }

  template <class T>
  static void CallOnCreateIfPossible(T* singleton) {
    if (auto* handler = As<ISingletonCreateHandler>(singleton)) handler->OnSingletonCreated();
  }
  template <class T>
  static void CallOnAwakeIfPossible(T* singleton) {
    if (auto* handler = As<IMonoSingletonAwakeHandler>(singleton)) handler->OnSingletonAwake();
  }
  template <class T>
  static void CallOnDestroyIfPossible(T* singleton) {
    if (auto* handler = As<IMonoSingletonDestroyHandler>(singleton)) handler->OnSingletonDestroy();
  }

  // "singleton/<short name of TSingleton>".
  template <class TSingleton>
  static std::string DefaultResourcePath() {
    return platform::Format("singleton/{0}", Type::Of<TSingleton>().ShortName());
  }

 private:
  template <class Interface, class T>
  static Interface* As(T* object) {
    if (object == nullptr) return nullptr;
    if constexpr (std::is_polymorphic_v<T>) {
      return dynamic_cast<Interface*>(object);
    } else {
      return nullptr;
    }
  }
};

}  // namespace core::singleton
