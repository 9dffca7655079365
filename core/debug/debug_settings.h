// The root debug settings asset: a master switch and the per-module debug data assets.
//
// DebugSettings::Instance() is the asset at "debug/debug_settings" or, when there is none (or it
// cannot be read), an in-memory default with the master switch off and no modules, after the
// provider's warning. GetModuleData<T>() finds the module whose runtime class has T's short name:
// the name map is built on the first lookup from the list in order (the first entry of a name
// wins) and kept for the asset's life; an entry of that name that is not a T gives null.
//
// File form ("debug/debug_settings.json"):
//   {"type": "DebugSettings", "isEnabled": false,
//    "moduleDatas": [{"type": "CommonDebugData", "settings": {...}}], "editorOnlyDatas": []}
// A file that is not of this shape is refused with an error naming it (and the default is used);
// a module entry of an unknown type, or one its reader refuses, is left out with an error naming
// the file and the entry's index.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/debug/debug_data_base.h"
#include "core/dictionary_util.h"
#include "core/singleton/scriptable_singleton.h"
#include "core/type.h"

namespace core {

class DebugSettings;

class DebugSettingsSingletonProvider
    : public singleton::ScriptableResourceSingletonProvider<DebugSettings> {
 public:
  std::string SingletonResourcePath() const override;
};

class DebugSettings
    : public singleton::ScriptableSingleton<DebugSettings, DebugSettingsSingletonProvider> {
 public:
  static constexpr const char* RESOURCE_PATH = "debug/debug_settings";

  DebugSettings() = default;

  bool IsEnabled() const { return isEnabled; }
  void SetIsEnabled(bool enabled) { isEnabled = enabled; }
  const std::vector<std::unique_ptr<ModuleDebugDataBase>>& ModuleDatas() const {
    return moduleDatas;
  }
  const std::vector<std::unique_ptr<EditorOnlyDebugDataBase>>& EditorOnlyDatas() const {
    return editorOnlyDatas;
  }
  // Adds a module to the list (for assets made in code); lookups made before keep their map.
  void AddModuleData(std::unique_ptr<ModuleDebugDataBase> data) {
    moduleDatas.push_back(std::move(data));
  }
  void AddEditorOnlyData(std::unique_ptr<EditorOnlyDebugDataBase> data) {
    editorOnlyDatas.push_back(std::move(data));
  }

  template <class T>
  T* GetModuleData() {
    return dynamic_cast<T*>(DictionaryUtil::GetValue(&ModuleDataDic(), Type::Of<T>().ShortName()));
  }
  template <class T>
  T* GetEditorData() {
    return dynamic_cast<T*>(DictionaryUtil::GetValue(&EditorDataDic(), Type::Of<T>().ShortName()));
  }

  static std::unique_ptr<DebugSettings> FromJson(const nlohmann::json& json,
                                                 std::string_view resourcePath);

 private:
  using ModuleMap = std::unordered_map<std::string, ModuleDebugDataBase*>;
  using EditorMap = std::unordered_map<std::string, EditorOnlyDebugDataBase*>;
  const ModuleMap& ModuleDataDic();
  const EditorMap& EditorDataDic();

  bool isEnabled = false;
  std::vector<std::unique_ptr<ModuleDebugDataBase>> moduleDatas;
  std::optional<ModuleMap> _moduleDataDic;
  std::vector<std::unique_ptr<EditorOnlyDebugDataBase>> editorOnlyDatas;
  std::optional<EditorMap> _editorDataDic;
};

}  // namespace core
