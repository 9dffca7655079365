// A module's debug data asset with its settings record, found in DebugSettings by class name.
//
//   class CommonDebugData : public ModuleDebugData<CommonDebugData, CommonDebugData::Settings>
//
// SettingsInstance() is the settings record of the module's asset: the first call asks
// SingletonUtil::Create<TData, ModuleDebugDataProvider<TData>> (an instance bound in the instance
// container under TData is reused; otherwise the provider looks the module up in
// DebugSettings::Instance() and the found asset is bound). The record is cached while its asset
// lives. Null when the settings list the module's class nowhere (Create logs the error); the next
// call tries again. The editor-only family works the same way over GetEditorData.
#pragma once

#include "core/debug/debug_settings.h"
#include "core/singleton/singleton_util.h"

namespace core {

template <class TData>
class ModuleDebugDataProvider : public singleton::ISingletonProvider<TData> {
 public:
  singleton::ProvidedSingleton<TData> ProvideSingleton() override {
    DebugSettings* settings = DebugSettings::Instance();
    return singleton::ProvidedSingleton<TData>::Observed(
        settings != nullptr ? settings->template GetModuleData<TData>() : nullptr);
  }
};

template <class TData>
class EditorOnlyDebugDataProvider : public singleton::ISingletonProvider<TData> {
 public:
  singleton::ProvidedSingleton<TData> ProvideSingleton() override {
    DebugSettings* settings = DebugSettings::Instance();
    return singleton::ProvidedSingleton<TData>::Observed(
        settings != nullptr ? settings->template GetEditorData<TData>() : nullptr);
  }
};

namespace detail {

template <class Base, class TData, class TSettings, template <class> class Provider>
class DebugDataWithSettings : public Base {
 public:
  static const TSettings* SettingsInstance() {
    if (settingsInstance != nullptr && settingsOwner) return settingsInstance;
    settingsInstance = nullptr;
    singleton::ProvidedSingleton<TData> found =
        singleton::SingletonUtil::Create<TData, Provider<TData>>();
    if (TData* data = found.Get(); platform::IsAlive(data)) {
      settingsOwner = data;
      settingsInstance = &static_cast<const DebugDataWithSettings*>(data)->settings;
    }
    return settingsInstance;
  }

 protected:
  DebugDataWithSettings() = default;
  TSettings settings{};

 private:
  // The record lives inside its asset; the handle tells when the asset is gone.
  inline static const TSettings* settingsInstance = nullptr;
  inline static platform::Handle<TData> settingsOwner;
};

}  // namespace detail

template <class TData, class TSettings>
class ModuleDebugData : public detail::DebugDataWithSettings<ModuleDebugDataBase, TData, TSettings,
                                                             ModuleDebugDataProvider> {
  static_assert(std::is_base_of_v<ModuleDebugDataBase::SettingsBase, TSettings>,
                "module settings derive from ModuleDebugDataBase::SettingsBase");

 protected:
  ModuleDebugData() = default;
};

template <class TData, class TSettings>
class EditorOnlyDebugData
    : public detail::DebugDataWithSettings<EditorOnlyDebugDataBase, TData, TSettings,
                                           EditorOnlyDebugDataProvider> {
  static_assert(std::is_base_of_v<EditorOnlyDebugDataBase::SettingsBase, TSettings>,
                "editor settings derive from EditorOnlyDebugDataBase::SettingsBase");

 protected:
  EditorOnlyDebugData() = default;
};

}  // namespace core
