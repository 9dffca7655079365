/*
 * Answers debug switches from one cached settings record, and fills such a record from JSON. Each
 * boolean getter hands its accessor to one helper, which checks the master switch before fetching
 * the record through SettingsInstance. Loading goes the other way: RegisterType makes FromJson
 * reachable by type name, and FromJson returns either a fully read asset or null.
 */
#include "core/debug/common_debug_data.h"

#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace core {

namespace {

// The switch through the master switch: the module is not looked up while it is off.
template <class Getter>
bool Switch(Getter getter) {
  const DebugSettings* debug = DebugSettings::Instance();
  // The flag is read on every call, so SetIsEnabled takes effect at the next query. Returning here
  // also avoids the error logged when no such module is listed.
  if (debug == nullptr || !debug->IsEnabled()) return false;
  const CommonDebugData::Settings* settings = CommonDebugData::SettingsInstance();
  return settings != nullptr && (settings->*getter)();
}

}  // namespace

bool CommonDebugData::InGodMode() {
  return Switch(&Settings::GodMode);
}
bool CommonDebugData::SkipRVPopupEnabled() {
  return Switch(&Settings::IsSkipRVPopupEnabled);
}
bool CommonDebugData::FpsHUDEable() {
  return Switch(&Settings::IsFpsHudEnable);
}
bool CommonDebugData::NotificationTestModeEnabled() {
  return Switch(&Settings::IsNotificationTestModeEnabled);
}
bool CommonDebugData::SkipInterstitialEnabled() {
  return Switch(&Settings::IsSkipInterstitialEnabled);
}
bool CommonDebugData::DebugStoreMode() {
  return Switch(&Settings::IsDebugStoreMode);
}
bool CommonDebugData::FlurryEnableEnabled() {
  return Switch(&Settings::IsFlurryLogEnabled);
}
bool CommonDebugData::DebugLogEnabled() {
  return Switch(&Settings::IsDebugLogEnabled);
}

platform::Vector2 CommonDebugData::FpsStartPos() {
  const Settings* settings = SettingsInstance();
  return settings != nullptr ? settings->FPSHudStartPos() : platform::Vector2(0, 0);
}

// The arguments run in the order the record declares its fields; the flags are all bool, so the
// compiler cannot catch two that are swapped.
void CommonDebugData::Set(Settings& s, bool godMode, bool skipRVPopup, bool fpsHud,
                          platform::Vector2 fpsStartPos, bool notificationTest,
                          bool skipInterstitial, bool debugStore, bool flurryLog, bool debugLog) {
  s.godMode = godMode;
  s.m_IsSkipRVPopupEnabled = skipRVPopup;
  s.m_IsFpsHudEnable = fpsHud;
  s.m_FPSHudStartPos = fpsStartPos;
  s.m_IsNotificationTestModeEnabled = notificationTest;
  s.m_IsSkipInterstitialEnabled = skipInterstitial;
  s.m_IsDebugStoreMode = debugStore;
  s.m_IsFlurryLogEnabled = flurryLog;
  s.m_IsDebugLogEnabled = debugLog;
}

void CommonDebugData::RegisterType() {
  static const bool registered = [] {
    // ReadList matches this text against an entry's "type", so changing it makes existing entries
    // unknown.
    DebugDataTypes<ModuleDebugDataBase>::Register<CommonDebugData>("CommonDebugData");
    return true;
  }();
  (void)registered;
}

std::unique_ptr<CommonDebugData> CommonDebugData::FromJson(const nlohmann::json& json,
                                                           std::string_view where) {
  auto data = std::make_unique<CommonDebugData>();
  const auto found = json.find("settings");
  if (found == json.end()) return data;
  // Logs the reason and yields null, which ReadList takes as a refused entry.
  auto fail = [&](std::string_view what) {
    platform::Log::Error(platform::Format("CommonDebugData [{0}]: {1}", where, what));
    return std::unique_ptr<CommonDebugData>();
  };
  if (!found->is_object()) return fail("\"settings\" is not an object");
  Settings& s = data->settings;
  struct Flag {
    const char* name;
    bool Settings::*field;
  };
  // A new boolean field needs a row here to be read from the file; the position is handled apart
  // because it is not a bool.
  const Flag flags[] = {
      {"godMode", &Settings::godMode},
      {"m_IsSkipRVPopupEnabled", &Settings::m_IsSkipRVPopupEnabled},
      {"m_IsFpsHudEnable", &Settings::m_IsFpsHudEnable},
      {"m_IsNotificationTestModeEnabled", &Settings::m_IsNotificationTestModeEnabled},
      {"m_IsSkipInterstitialEnabled", &Settings::m_IsSkipInterstitialEnabled},
      {"m_IsDebugStoreMode", &Settings::m_IsDebugStoreMode},
      {"m_IsFlurryLogEnabled", &Settings::m_IsFlurryLogEnabled},
      {"m_IsDebugLogEnabled", &Settings::m_IsDebugLogEnabled},
  };
  for (const Flag& flag : flags) {
    const auto value = found->find(flag.name);
    if (value == found->end()) continue;
    // Nothing is converted: a number such as 1 refuses the whole entry.
    if (!value->is_boolean())
      return fail(platform::Format("\"{0}\" is not true or false", flag.name));
    s.*flag.field = value->get<bool>();
  }
  if (const auto pos = found->find("m_FPSHudStartPos"); pos != found->end()) {
    // The array and size tests must come before indexing. The 1e30 limit keeps both values inside
    // float range (about 3.4e38) for the conversions below: [10, 20.5] passes, [10] fails on size
    // and [1e31, 0] on the limit.
    const bool pair = pos->is_array() && pos->size() == 2 && (*pos)[0].is_number() &&
                      (*pos)[1].is_number() && std::fabs((*pos)[0].get<double>()) < 1e30 &&
                      std::fabs((*pos)[1].get<double>()) < 1e30;
    if (!pair) return fail("\"m_FPSHudStartPos\" is not [x, y]");
    s.m_FPSHudStartPos = {(*pos)[0].get<float>(), (*pos)[1].get<float>()};
  }
  return data;
}

}  // namespace core
