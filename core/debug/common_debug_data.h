// The game's debug module: god mode, advertising shortcuts, the FPS display, notification and
// store test modes, and logging switches.
//
// Each boolean switch reads DebugSettings::Instance()->IsEnabled() first and looks at the module
// only when the master switch is on; FpsStartPos reads the module regardless. A switch read with
// the master switch on while the settings list no CommonDebugData is false (and Create has
// logged its error); FpsStartPos is then (0, 0).
//
// Module entry in the debug settings file:
//   {"type": "CommonDebugData", "settings": {"godMode": false, "m_IsSkipRVPopupEnabled": false,
//    "m_IsFpsHudEnable": false, "m_FPSHudStartPos": [x, y], "m_IsNotificationTestModeEnabled":
//    false, "m_IsSkipInterstitialEnabled": false, "m_IsDebugStoreMode": false,
//    "m_IsFlurryLogEnabled": false, "m_IsDebugLogEnabled": false}}
// Missing fields keep their defaults (false, (0, 0)); a field of the wrong type refuses the entry.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/debug/module_debug_data.h"
#include "platform/math/rotation.h"

namespace core {

class CommonDebugData;

class CommonDebugDataSettings : public ModuleDebugDataBase::SettingsBase {
 public:
  CommonDebugDataSettings() = default;

  bool GodMode() const { return godMode; }
  bool IsSkipRVPopupEnabled() const { return m_IsSkipRVPopupEnabled; }
  bool IsFpsHudEnable() const { return m_IsFpsHudEnable; }
  platform::Vector2 FPSHudStartPos() const { return m_FPSHudStartPos; }
  bool IsNotificationTestModeEnabled() const { return m_IsNotificationTestModeEnabled; }
  bool IsSkipInterstitialEnabled() const { return m_IsSkipInterstitialEnabled; }
  bool IsDebugStoreMode() const { return m_IsDebugStoreMode; }
  bool IsFlurryLogEnabled() const { return m_IsFlurryLogEnabled; }
  bool IsDebugLogEnabled() const { return m_IsDebugLogEnabled; }

 private:
  friend class CommonDebugData;
  bool godMode = false;
  bool m_IsSkipRVPopupEnabled = false;
  bool m_IsFpsHudEnable = false;
  platform::Vector2 m_FPSHudStartPos{0, 0};
  bool m_IsNotificationTestModeEnabled = false;
  bool m_IsSkipInterstitialEnabled = false;
  bool m_IsDebugStoreMode = false;
  bool m_IsFlurryLogEnabled = false;
  bool m_IsDebugLogEnabled = false;
};

class CommonDebugData : public ModuleDebugData<CommonDebugData, CommonDebugDataSettings> {
 public:
  using Settings = CommonDebugDataSettings;

  CommonDebugData() = default;

  static bool InGodMode();
  static bool SkipRVPopupEnabled();
  static bool FpsHUDEable();
  static platform::Vector2 FpsStartPos();
  static bool NotificationTestModeEnabled();
  static bool SkipInterstitialEnabled();
  static bool DebugStoreMode();
  static bool FlurryEnableEnabled();
  static bool DebugLogEnabled();

  // The module's own settings (for assets made in code and tests).
  Settings& MutableSettings() { return settings; }

  static std::unique_ptr<CommonDebugData> FromJson(const nlohmann::json& json,
                                                   std::string_view where);
  // Makes "CommonDebugData" entries of the debug settings file readable (done by DebugSettings).
  static void RegisterType();
  // Setters for assets made in code.
  static void Set(Settings& s, bool godMode, bool skipRVPopup, bool fpsHud,
                  platform::Vector2 fpsStartPos, bool notificationTest, bool skipInterstitial,
                  bool debugStore, bool flurryLog, bool debugLog);
};

}  // namespace core
