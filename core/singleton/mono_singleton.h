// Singletons of components, found in the scene or made by a provider.
//
//   class Hud : public MonoDefaultSingleton<Hud>, public IMonoSingletonAwakeHandler { ... };
//
// States, per TSingleton:
//   empty        Instance() asks SingletonUtil::Create (reusing an instance bound in the
//                instance container) and stores the result.
//   live         a component registered at its creation, or the provider's instance.
//   destroyed    after the registered component was destroyed, or after the app-quit notice:
//                Instance() is null and creates nothing.
//   live again   the next component of the class created (e.g. in a newly loaded scene)
//                registers and clears the destroyed state.
//
// At creation a component registers when there is no live instance (bound and told
// OnSingletonCreated, unless a provider is making it, in which case Create does both after the
// provider returns), marks its object to survive scene loads if IsGlobal(), and tells the
// instance OnSingletonAwake. So a scene-placed instance sees Created then Awake, a provider-made
// one Awake then Created. A second live component logs
// "<class>->DestroyDuplicate: destroy self [<its object>] because instance [<instance's object>]
// ALREADY exists." and destroys its whole object (or itself only, if
// !DestroyGameObjectIfDuplicate()), at the end of the frame.
// At destruction of the registered component: OnSingletonDestroy, unbind, destroyed state.
//
// Subclasses do not override Awake or OnDestroy (they are final here); they use the handlers.
#pragma once

#include <cassert>

#include "core/singleton/component_singleton_provider.h"
#include "core/singleton/singleton_util.h"
#include "core/type.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/world.h"

namespace core::singleton {

template <class TSingleton, class TProvider>
class MonoSingleton : public platform::Behaviour {
 public:
  static TSingleton* Instance() {
    if (isOnDestroying) return nullptr;
    if (!instance) {
      isCreatedByProvider = true;
      ProvidedSingleton<TSingleton> made = SingletonUtil::Create<TSingleton, TProvider>();
      assert(!made.OwnsInstance() && "components belong to the engine, not to their singleton");
      instance = made.Get();
      // A failed provider leaves no instance to wait for: a component created later must
      // register itself in full.
      if (!instance) isCreatedByProvider = false;
    }
    return instance.Get();
  }
  static bool IsOnDestroying() { return isOnDestroying; }
  static bool IsCreatedByProvider() { return isCreatedByProvider; }

 protected:
  MonoSingleton() = default;
  MonoSingleton(const MonoSingleton&) = default;

  void Awake() final {
    TSingleton* self = dynamic_cast<TSingleton*>(this);
    assert(self != nullptr && "MonoSingleton<TSingleton, ...> must be a base of TSingleton");
    if (!instance) instance = SingletonUtil::Get<TSingleton>();
    if (!instance) {
      instance = self;
      if (!isCreatedByProvider) {
        SingletonUtil::Bind(self);
        SingletonUtil::CallOnCreateIfPossible(self);
      }
    } else if (instance.Get() != self) {
      DestroyDuplicate();
      return;
    }
    isOnDestroying = false;
    if (IsGlobal()) GetGameObject()->DontDestroyOnLoad();
    SingletonUtil::CallOnAwakeIfPossible(instance.Get());
  }

  void OnDestroy() final {
    TSingleton* registered = instance.Get();
    if (registered == nullptr || registered != dynamic_cast<TSingleton*>(this)) return;
    SingletonUtil::CallOnDestroyIfPossible(registered);
    SingletonUtil::Unbind(registered);
    instance = nullptr;
    isOnDestroying = true;
    isCreatedByProvider = false;
  }

  void OnApplicationQuit() override { isOnDestroying = true; }

  // Whether the instance's object survives scene loads.
  virtual bool IsGlobal() const { return true; }
  // Whether a duplicate destroys its whole object rather than only itself.
  virtual bool DestroyGameObjectIfDuplicate() const { return true; }

 private:
  void DestroyDuplicate() {
    const TSingleton* registered = instance.Get();
    platform::Log::Warning(platform::Format(
        "{0}->DestroyDuplicate: destroy self [{1}] because instance [{2}] ALREADY exists.",
        Type::OfObject(*this).ShortName(), GetGameObject()->Name(),
        registered->GetGameObject()->Name()));
    if (DestroyGameObjectIfDuplicate()) {
      platform::Destroy(GetGameObject());
    } else {
      platform::Destroy(this);
    }
  }

  inline static bool isOnDestroying = false;
  inline static bool isCreatedByProvider = false;
  inline static platform::Handle<TSingleton> instance;
};

template <class TSingleton>
class MonoDefaultSingleton
    : public MonoSingleton<TSingleton, ComponentSingletonProvider<TSingleton>> {
 protected:
  MonoDefaultSingleton() = default;
};

template <class TSingleton>
class MonoResourceDefaultSingleton
    : public MonoSingleton<TSingleton, ComponentResourceSingletonProvider<TSingleton>> {
 protected:
  MonoResourceDefaultSingleton() = default;
};

}  // namespace core::singleton
