// The two families of per-module debug data assets held by DebugSettings, and the registry that
// reads them from the debug settings file by the type named in each entry.
//
// ModuleDebugDataBase is the data asset of one module's switches (listed in
// DebugSettings::moduleDatas); EditorOnlyDebugDataBase the same for editor-only data. Each
// concrete class carries a settings record deriving from its family's SettingsBase.
// DebugDataTypes<Base>::Register<T>(name) lets an entry {"type": name, ...} of the file be read by
// T::FromJson(json, where), which returns null after logging what is wrong.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/resources/data_asset.h"

namespace core {

class ModuleDebugDataBase : public platform::DataAsset {
 public:
  class SettingsBase {
   public:
    virtual ~SettingsBase() = default;

   protected:
    SettingsBase() = default;
  };

 protected:
  ModuleDebugDataBase() = default;
};

class EditorOnlyDebugDataBase : public platform::DataAsset {
 public:
  class SettingsBase {
   public:
    virtual ~SettingsBase() = default;

   protected:
    SettingsBase() = default;
  };

 protected:
  EditorOnlyDebugDataBase() = default;
};

template <class Base>
class DebugDataTypes {
 public:
  using Reader = std::function<std::unique_ptr<Base>(const nlohmann::json&, std::string_view)>;

  template <class T>
  static void Register(std::string name) {
    Readers()[std::move(name)] = [](const nlohmann::json& json, std::string_view where) {
      return std::unique_ptr<Base>(T::FromJson(json, where));
    };
  }
  // Null if no type of that name is registered.
  static const Reader* Find(std::string_view name) {
    const auto found = Readers().find(name);
    return found != Readers().end() ? &found->second : nullptr;
  }

 private:
  static std::map<std::string, Reader, std::less<>>& Readers() {
    static std::map<std::string, Reader, std::less<>> readers;
    return readers;
  }
};

}  // namespace core
