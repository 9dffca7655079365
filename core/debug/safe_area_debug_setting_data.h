// An empty holder for safe-area debug settings, made on first request and kept for the process.
#pragma once

#include <memory>

namespace core {

class SafeAreaDebugSettingData {
 public:
  SafeAreaDebugSettingData() = default;

  static SafeAreaDebugSettingData* Instance() {
    if (m_instacne == nullptr) m_instacne = std::make_unique<SafeAreaDebugSettingData>();
    return m_instacne.get();
  }

 private:
  inline static std::unique_ptr<SafeAreaDebugSettingData> m_instacne;
};

}  // namespace core
