// Optional callbacks a singleton may implement to learn about its own life.
#pragma once

namespace core::singleton {

// Called once when the instance was made by a provider, or when a scene component registered
// itself as the instance.
class ISingletonCreateHandler {
 public:
  virtual ~ISingletonCreateHandler() = default;
  virtual void OnSingletonCreated() = 0;
};

// Called at the creation of a MonoSingleton component that became (or already was) the instance.
class IMonoSingletonAwakeHandler {
 public:
  virtual ~IMonoSingletonAwakeHandler() = default;
  virtual void OnSingletonAwake() = 0;
};

// Called when the registered MonoSingleton instance is destroyed, before it is unregistered.
class IMonoSingletonDestroyHandler {
 public:
  virtual ~IMonoSingletonDestroyHandler() = default;
  virtual void OnSingletonDestroy() = 0;
};

}  // namespace core::singleton
