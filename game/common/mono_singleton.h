// A component singleton that makes itself on first request, on an object of its own that
// survives scene loads.
//
//   class SoundManagerPlayer : public MonoSingleton<SoundManagerPlayer> { ... };
//   SoundManagerPlayer::Instance()->Play(...);
//
// Instance():
//   - after the app-quit notice: null, with the development-build warning "[Singleton] <full
//     type name> already destroyed on application quit. Won't create again - returning null."
//     (also while the component still exists);
//   - otherwise, under a per-class lock, the live instance, or a new object named "T" with a T
//     added (its creation hooks run inside the add) and marked to survive scene loads.
// A T placed in a scene is not registered; a destroyed instance is replaced on the next request.
// A request made while the instance is being created (from T's own creation hooks) gets null
// rather than a second instance. The static state exists once per T.
#pragma once

#include <mutex>

#include "platform/core/log.h"
#include "platform/core/type_name.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"

namespace game {

template <class T>
class MonoSingleton : public platform::Behaviour {
 public:
  static T* Instance() {
    if (applicationIsQuitting) {
      platform::Log::DevelopmentWarning("[Singleton] " + platform::FullTypeName<T>() +
                                        " already destroyed on application quit. Won't create "
                                        "again - returning null.");
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (!m_instance && !creating) {
      creating = true;
      platform::GameObject* go = platform::GameObject::Create("T");
      m_instance = go->AddComponent<T>();
      go->DontDestroyOnLoad();
      creating = false;
    }
    return m_instance.Get();
  }

  virtual void Retain() {}

 protected:
  MonoSingleton() = default;
  MonoSingleton(const MonoSingleton&) = default;

  // Readable by subclasses; only this class sets it.
  static bool ApplicationIsQuitting() { return applicationIsQuitting; }

  void OnApplicationQuit() override { applicationIsQuitting = true; }

 private:
  // Recursive: T's creation hooks run inside the lock and may ask for Instance again.
  inline static std::recursive_mutex _lock;
  inline static bool applicationIsQuitting = false;
  inline static platform::Handle<T> m_instance;
  inline static bool creating = false;
};

}  // namespace game
