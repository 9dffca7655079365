// Singletons of data assets.
//
//   class DebugSettings : public ScriptableSingleton<DebugSettings, DebugSettingsSingletonProvider>
//
// Instance() returns the live instance, or creates one through SingletonUtil::Create when there
// is none (an asset destroyed by the engine, e.g. by Resources::UnloadAll, is made again). An
// in-memory asset made by the provider is owned here for the rest of the process.
// The static state exists once per TSingleton. Main thread only.
#pragma once

#include <memory>

#include "core/singleton/scriptable_singleton_provider.h"
#include "core/singleton/singleton_util.h"
#include "platform/core/object.h"
#include "platform/resources/data_asset.h"

namespace core::singleton {

template <class TSingleton, class TProvider>
class ScriptableSingleton : public platform::DataAsset {
 public:
  static TSingleton* Instance() {
    if (!instance) {
      ProvidedSingleton<TSingleton> made = SingletonUtil::Create<TSingleton, TProvider>();
      if (made.OwnsInstance()) owner = made.TakeOwnership();
      instance = made.Get();
    }
    return instance.Get();
  }

  // Drops the stored instance: unbinds it and frees it if it was made in memory, so the next
  // Instance() asks the provider again (for tools and tests that swap the resources).
  static void ForgetInstance() {
    if (TSingleton* current = instance.Get()) singleton::SingletonUtil::Unbind(current);
    instance = nullptr;
    owner.reset();
  }

 protected:
  ScriptableSingleton() = default;
  ScriptableSingleton(const ScriptableSingleton&) = default;

 private:
  inline static platform::Handle<TSingleton> instance;
  inline static std::unique_ptr<TSingleton> owner;
};

template <class TSingleton>
class ScriptableDefaultSingleton
    : public ScriptableSingleton<TSingleton, ScriptableSingletonProvider<TSingleton>> {
 protected:
  ScriptableDefaultSingleton() = default;
};

template <class TSingleton>
class ScriptableResourceDefaultSingleton
    : public ScriptableSingleton<TSingleton, ScriptableResourceSingletonProvider<TSingleton>> {
 protected:
  ScriptableResourceDefaultSingleton() = default;
};

}  // namespace core::singleton
