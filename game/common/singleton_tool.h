// Plain-object singletons made on first request and then initialised once through Init().
//
// GetInstance() stores the new object before calling Init(), so a request made from inside
// Init() gets the same (not yet initialised) object and starts no second initialisation. The
// instance lives for the rest of the process. No lock: main thread only. Per concrete T.
#pragma once

#include <memory>

namespace game {

class SingletonBase {
 public:
  virtual ~SingletonBase() = default;
  virtual void Init() = 0;
  virtual void Retain() {}
};

template <class T>
class SingletonTool : public SingletonBase {
 public:
  static T* GetInstance() {
    if (m_instance == nullptr) {
      m_instance = std::make_unique<T>();
      m_instance->Init();
    }
    return m_instance.get();
  }

 private:
  inline static std::unique_ptr<T> m_instance;
};

}  // namespace game
