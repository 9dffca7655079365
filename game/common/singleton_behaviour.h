// A component singleton placed in a scene: the first component of the class to be created
// registers; later ones destroy themselves (the component only, at the end of the frame) and
// `instance()` still names the first. The registration is never cleared, but a destroyed
// component counts as none, so after a scene load the new scene's component registers.
// Overrides of Awake must call SingletonBehaviour<T>::Awake for the component to register.
// The static state exists once per T.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/world.h"

namespace game {

template <class T>
class SingletonBehaviour : public platform::Behaviour {
 public:
  // The registered component, or null.
  static T* instance() { return instance_.Get(); }

 protected:
  SingletonBehaviour() = default;
  SingletonBehaviour(const SingletonBehaviour&) = default;

  static void SetInstance(T* value) { instance_ = value; }

  void Awake() override {
    T* self = static_cast<T*>(this);
    if (instance_ && instance_.Get() != self) {
      platform::Destroy(this);
      return;
    }
    instance_ = self;
  }

 private:
  inline static platform::Handle<T> instance_;
};

}  // namespace game
