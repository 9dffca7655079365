// Loading engine objects by resource path from the assets folder.
//
// A resource path is relative to the assets root and has no extension ("ui/strings"); see
// resource_path.h for what is refused. Each loadable type registers a loader with the file
// extensions it reads, tried in the order given. Loaded objects are cached per (type, root,
// path) and owned by the cache: callers get handles, which test false after UnloadAll. Every
// failure is logged with the path and the type and gives an empty handle.
// The root: SetRoot(path) if set, else $BROWSALON_ASSETS if set and not empty, else the
// installed assets beside the executable (<executable folder>/../share/browsalon, when that
// folder exists), else the source tree's assets folder (BROWSALON_SOURCE_ASSETS), which a
// program run from its build tree uses. Main thread only.
//
// Built in: TextAsset (.txt, .csv, .json, .bytes). Data assets: see data_asset.h.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/type_name.h"

namespace platform {

struct LoadRequest {
  std::string resourcePath;        // folded, without extension: "ui/strings"
  std::filesystem::path filePath;  // the file found: <root>/ui/strings.txt
  std::string bytes;               // its contents
};

class Resources {
 public:
  Resources() = delete;

  // An empty path goes back to the default root.
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();

  // Registers (or replaces) the loader of T. Extensions are given with or without the dot.
  // The loader returns null, after logging why, when the file is not a valid T.
  template <class T>
  static void RegisterLoader(std::vector<std::string> extensions,
                             std::function<std::unique_ptr<T>(const LoadRequest&)> loader);
  // Registers T (derived from DataAsset) for "<path>.json" files whose "type" is `typeName`.
  // Defined in data_asset.h.
  template <class T>
  static void RegisterDataAsset(std::string typeName);

  // Registers (or replaces) a resource made in code at `path`, for types the game generates
  // rather than reads (templates, procedural textures, meshes, sounds). `make` runs on the first
  // Load<T>(path); the result is cached like a loaded file. Built-ins win over files.
  template <class T>
  static void RegisterBuiltIn(std::string_view path, std::function<std::unique_ptr<T>()> make);

  template <class T>
  static Handle<T> Load(std::string_view path);
  // Whether a file for `path` exists with an extension some registered loader reads.
  static bool Exists(std::string_view path);
  // Destroys the loaded T at `path`, if it is loaded; handles to it test false, and the next
  // Load makes or reads it again. For what one part of a session needs and the rest does not
  // (a customer's generated meshes). False when nothing was loaded there.
  template <class T>
  static bool Unload(std::string_view path);
  // Destroys every loaded object; handles to them test false.
  static void UnloadAll();

 private:
  using ObjectLoader = std::function<std::unique_ptr<Object>(const LoadRequest&)>;
  static void RegisterObjectLoader(std::type_index type, std::string typeName,
                                   std::vector<std::string> extensions, ObjectLoader loader);
  static Object* LoadObject(std::type_index type, std::string_view typeName, std::string_view path);
  static bool UnloadObject(std::type_index type, std::string_view path);
  static void RegisterBuiltInObject(std::type_index type, std::string_view path,
                                    std::function<std::unique_ptr<Object>()> make);
};

template <class T>
void Resources::RegisterBuiltIn(std::string_view path, std::function<std::unique_ptr<T>()> make) {
  static_assert(std::is_base_of_v<Object, T>, "resources are engine objects");
  RegisterBuiltInObject(typeid(T), path, [make = std::move(make)]() -> std::unique_ptr<Object> {
    return make ? make() : nullptr;
  });
}

template <class T>
void Resources::RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::unique_ptr<T>(const LoadRequest&)> loader) {
  static_assert(std::is_base_of_v<Object, T>, "resources are engine objects");
  RegisterObjectLoader(typeid(T), ShortTypeName<T>(), std::move(extensions),
                       [loader = std::move(loader)](const LoadRequest& request) {
                         return std::unique_ptr<Object>(loader(request));
                       });
}

template <class T>
Handle<T> Resources::Load(std::string_view path) {
  static_assert(std::is_base_of_v<Object, T>, "resources are engine objects");
  // The cache holds what T's own loader made, so the cast is exact.
  return Handle<T>(static_cast<T*>(LoadObject(typeid(T), ShortTypeName<T>(), path)));
}

template <class T>
bool Resources::Unload(std::string_view path) {
  static_assert(std::is_base_of_v<Object, T>, "resources are engine objects");
  return UnloadObject(typeid(T), path);
}

}  // namespace platform
