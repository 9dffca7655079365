// Process-wide singletons of plain objects.
//
//   class LocalizationMgr : public GeneralDefaultSingleton<LocalizationMgr>,
//                           public ISingletonCreateHandler { ... };
//   LocalizationMgr::Instance()->...
//
// Instance() creates on first use through the provider (SingletonUtil::Create), reusing an
// instance already bound in the instance container under the class. The instance lives for the
// rest of the process. If the provider fails, Instance() is null and the next call tries again.
// There is no lock: main thread only. The static state exists once per TSingleton.
#pragma once

#include <memory>

#include "core/singleton/general_singleton_provider.h"
#include "core/singleton/singleton_util.h"

namespace core::singleton {

template <class TSingleton, class TProvider>
class GeneralSingleton {
 public:
  virtual ~GeneralSingleton() = default;

  static TSingleton* Instance() {
    if (instance == nullptr) {
      ProvidedSingleton<TSingleton> made = SingletonUtil::Create<TSingleton, TProvider>();
      instance = made.Get();
      if (made.OwnsInstance()) owner = made.TakeOwnership();
    }
    return instance;
  }

 protected:
  GeneralSingleton() = default;

 private:
  inline static TSingleton* instance = nullptr;
  // Set when the provider made the instance; an instance found in the container is not ours.
  inline static std::unique_ptr<TSingleton> owner;
};

template <class TSingleton>
class GeneralDefaultSingleton
    : public GeneralSingleton<TSingleton, GeneralSingletonProvider<TSingleton>> {
 protected:
  GeneralDefaultSingleton() = default;
};

}  // namespace core::singleton
