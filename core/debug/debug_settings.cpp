/*
 * Builds the settings asset from JSON and the name maps that typed lookups search. FromJson
 * registers the common module type, reads the master switch, then fills both lists through
 * ReadList, which hands each entry to the reader registered for its type. The lists own the
 * assets; the maps, built on first lookup, hold plain pointers to them.
 */
#include "core/debug/debug_settings.h"

#include "core/debug/common_debug_data.h"
#include "platform/core/format.h"
#include "platform/core/log.h"

namespace core {

std::string DebugSettingsSingletonProvider::SingletonResourcePath() const {
  return DebugSettings::RESOURCE_PATH;
}

namespace {

// Create copies its elements, which unique_ptr forbids, so the list is first turned into plain
// pointers. The list passed to it is never null, so the returned optional has a value.
template <class Base, class Map>
Map BuildMap(const std::vector<std::unique_ptr<Base>>& list) {
  std::vector<Base*> entries;
  entries.reserve(list.size());
  for (const auto& entry : list) entries.push_back(entry.get());
  return *DictionaryUtil::Create(&entries, [](Base* entry) {
    return entry != nullptr ? Type::OfObject(*entry).ShortName() : std::string();
  });
}

// Reads one module list; false (after an error) when the field is there but not a list.
template <class Base>
bool ReadList(const nlohmann::json& json, const char* field, std::string_view path,
              std::vector<std::unique_ptr<Base>>& out) {
  const auto list = json.find(field);
  if (list == json.end()) return true;
  if (!list->is_array()) {
    platform::Log::Error(
        platform::Format("DebugSettings [{0}]: \"{1}\" is not a list", path, field));
    return false;
  }
  // The index counts skipped entries too, so messages give the place in the file: if entry 0 is
  // left out, entry 1 becomes out[0] but is still reported as 1.
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& entry = (*list)[i];
    const auto type = entry.is_object() ? entry.find("type") : entry.end();
    if (!entry.is_object() || type == entry.end() || !type->is_string()) {
      platform::Log::Error(platform::Format(
          "DebugSettings [{0}]: {1}[{2}] has no \"type\"; the entry is left out", path, field, i));
      continue;
    }
    const auto* reader = DebugDataTypes<Base>::Find(type->get_ref<const std::string&>());
    if (reader == nullptr) {
      platform::Log::Error(platform::Format(
          "DebugSettings [{0}]: {1}[{2}] has unknown type [{3}]; the entry is left out", path,
          field, i, type->get<std::string>()));
      continue;
    }
    const std::string where = platform::Format("{0} {1}[{2}]", path, field, i);
    if (std::unique_ptr<Base> data = (*reader)(entry, where)) {
      // The name is the file's text; BuildMap ignores it and keys by the runtime class.
      data->SetName(type->get<std::string>());
      out.push_back(std::move(data));
    } else {
      platform::Log::Error(platform::Format(
          "DebugSettings [{0}]: {1}[{2}] can NOT be read; the entry is left out", path, field, i));
    }
  }
  return true;
}

}  // namespace

const DebugSettings::ModuleMap& DebugSettings::ModuleDataDic() {
  if (!_moduleDataDic) _moduleDataDic = BuildMap<ModuleDebugDataBase, ModuleMap>(moduleDatas);
  return *_moduleDataDic;
}

const DebugSettings::EditorMap& DebugSettings::EditorDataDic() {
  if (!_editorDataDic) {
    _editorDataDic = BuildMap<EditorOnlyDebugDataBase, EditorMap>(editorOnlyDatas);
  }
  return *_editorDataDic;
}

std::unique_ptr<DebugSettings> DebugSettings::FromJson(const nlohmann::json& json,
                                                       std::string_view resourcePath) {
  // Must precede ReadList, which leaves out entries whose type is not yet registered.
  CommonDebugData::RegisterType();
  auto settings = std::make_unique<DebugSettings>();
  if (const auto enabled = json.find("isEnabled"); enabled != json.end()) {
    if (!enabled->is_boolean()) {
      platform::Log::Error(platform::Format(
          "DebugSettings [{0}]: \"isEnabled\" is not true or false", resourcePath));
      return nullptr;
    }
    settings->isEnabled = enabled->get<bool>();
  }
  // A failure in the first list stops the second from being read, and returning null destroys the
  // assets already loaded.
  if (!ReadList(json, "moduleDatas", resourcePath, settings->moduleDatas) ||
      !ReadList(json, "editorOnlyDatas", resourcePath, settings->editorOnlyDatas)) {
    return nullptr;
  }
  return settings;
}

}  // namespace core
