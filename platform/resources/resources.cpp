/*
 * Holds one process-wide table of loaders, built-ins and loaded objects behind the static
 * Resources interface. The public templates reduce T to a type_index and call the untyped
 * functions here, which first fold the path and refuse a bad one. Loading then goes from the cache
 * to the built-ins to the files under the root, and a success is stored in the cache, which owns
 * it. Cache keys contain the root, so objects loaded under one root are not found while another is
 * set.
 */
#include "platform/resources/resources.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/app/app.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/resources/resource_path.h"
#include "platform/resources/text_asset.h"
#include "platform/storage/atomic_file.h"

namespace platform {
namespace {

// How one C++ type is read from disk. The order of the extensions is the order in which files are
// tried.
struct LoaderEntry {
  std::string typeName;
  std::vector<std::string> extensions;  // each with its leading dot
  std::function<std::unique_ptr<Object>(const LoadRequest&)> load;
};

struct ResourceState {
  // Empty until SetRoot is given a path; Root() then works out a default.
  std::optional<std::filesystem::path> root;
  // Keyed by type alone, so a type has one loader and registering another replaces it.
  std::map<std::type_index, LoaderEntry> loaders;
  // Key: type and "<root>/<resource path>".
  std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Object>> cache;
  // Key: type and folded resource path.
  std::map<std::pair<std::type_index, std::string>, std::function<std::unique_ptr<Object>()>>
      builtIns;
};

// <executable folder>/../share/browsalon when it is a folder: the layout an install gives.
std::filesystem::path InstalledAssets() {
  // With the program in /opt/x/bin this gives /opt/x/share/browsalon.
  const std::filesystem::path executable = App::ExecutableFolder();
  if (executable.empty()) return {};
  const std::filesystem::path assets = executable.parent_path() / "share" / "browsalon";
  std::error_code error;
  return std::filesystem::is_directory(assets, error) ? assets : std::filesystem::path();
}

void RegisterBuiltIns(ResourceState& state) {
  state.loaders.emplace(std::type_index(typeid(TextAsset)),
                        LoaderEntry{ShortTypeName<TextAsset>(),
                                    {".txt", ".csv", ".json", ".bytes"},
                                    [](const LoadRequest& request) -> std::unique_ptr<Object> {
                                      // The name is left empty here; LoadObject then names the
                                      // asset after the last segment of its path.
                                      return std::make_unique<TextAsset>(std::string(),
                                                                         request.bytes);
                                    }});
}

ResourceState& State() {
  // Built on first use, so a registration made during static initialisation already finds the
  // table with the TextAsset loader in it.
  static ResourceState state = [] {
    ResourceState fresh;
    RegisterBuiltIns(fresh);
    return fresh;
  }();
  return state;
}

std::string LastSegment(std::string_view path) {
  // "ui/strings" gives "strings"; a path without a slash is returned whole.
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The folded path, or nullopt after logging why `path` is refused.
std::optional<std::string> CheckedPath(std::string_view operation, std::string_view path) {
  NormalizedResourcePath normalized = NormalizeResourcePath(path);
  switch (normalized.problem) {
    case ResourcePathProblem::None:
      return std::move(normalized.path);
    case ResourcePathProblem::NamesNoFile:
      Log::Error(Format("Resources->{0}: path [{1}] names no file", operation, path));
      return std::nullopt;
    case ResourcePathProblem::LeavesRoot:
      break;
  }
  Log::Error(Format("Resources->{0}: path [{1}] leaves the assets folder", operation, path));
  return std::nullopt;
}

bool IsFile(const std::filesystem::path& path) {
  // With an error_code, a missing or unreachable file reads as false instead of throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The name of some file "<leaf>.<anything>" next to where `resourcePath` points, or "".
std::string AnyFileNamed(const std::filesystem::path& root, const std::string& resourcePath) {
  const std::filesystem::path base = root / resourcePath;
  // The dot belongs to the prefix: "strings." matches "strings.png" but not "strings2.png".
  const std::string prefix = base.filename().string() + ".";
  std::error_code error;
  for (std::filesystem::directory_iterator it(base.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(prefix) && IsFile(it->path())) return name;
  }
  return {};
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
  ResourceState& state = State();
  if (root.empty()) {
    state.root.reset();
  } else {
    state.root = std::move(root);
  }
}

std::filesystem::path Resources::Root() {
  const ResourceState& state = State();
  if (state.root) return *state.root;
  const char* fromEnv = std::getenv("BROWSALON_ASSETS");
  if (fromEnv != nullptr && *fromEnv != '\0') return fromEnv;
  // Looked up once per process, unlike the environment variable, which is read again on each call
  // that gets this far.
  static const std::filesystem::path installed = InstalledAssets();
  if (!installed.empty()) return installed;
#ifdef BROWSALON_SOURCE_ASSETS
  return BROWSALON_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

void Resources::RegisterBuiltInObject(std::type_index type, std::string_view path,
                                      std::function<std::unique_ptr<Object>()> make) {
  const std::optional<std::string> resourcePath = CheckedPath("RegisterBuiltIn", path);
  if (!resourcePath) return;
  ResourceState& state = State();
  state.builtIns.insert_or_assign({type, *resourcePath}, std::move(make));
  // A replaced built-in must not be served from the cache.
  state.cache.erase({type, (Root() / *resourcePath).string()});
}

void Resources::RegisterObjectLoader(std::type_index type, std::string typeName,
                                     std::vector<std::string> extensions, ObjectLoader loader) {
  for (std::string& extension : extensions) {
    // "txt" becomes ".txt", because LoadObject and Exists append the extension to the path as it
    // stands.
    if (!extension.starts_with('.')) extension.insert(extension.begin(), '.');
  }
  State().loaders.insert_or_assign(
      type, LoaderEntry{std::move(typeName), std::move(extensions), std::move(loader)});
}

// Null means failure, and the reason has been logged by then. Failures are not cached, so a later
// call tries again from the start.
Object* Resources::LoadObject(std::type_index type, std::string_view typeName,
                              std::string_view path) {
  const std::optional<std::string> resourcePath = CheckedPath("Load", path);
  if (!resourcePath) return nullptr;
  ResourceState& state = State();
  const std::filesystem::path root = Root();
  // The key has no extension: "ui/strings" is one cache entry per type, whichever file it came
  // from.
  std::pair<std::type_index, std::string> key(type, (root / *resourcePath).string());
  if (const auto cached = state.cache.find(key); cached != state.cache.end()) {
    return cached->second.get();
  }
  if (const auto builtIn = state.builtIns.find({type, *resourcePath});
      builtIn != state.builtIns.end()) {
    std::unique_ptr<Object> object = builtIn->second();
    if (!object) {
      Log::Error(
          Format("Resources->Load: built-in [{0}] of type [{1}] made nothing", path, typeName));
      return nullptr;
    }
    if (object->Name().empty()) object->SetName(LastSegment(*resourcePath));
    // Taken before the move below; the object keeps its address when the cache takes ownership.
    Object* result = object.get();
    state.cache.emplace(std::move(key), std::move(object));
    return result;
  }
  // A built-in claims its path for every type: asking for it as another type fails here, even if a
  // file of the wanted type exists.
  for (const auto& [builtInKey, make] : state.builtIns) {
    if (builtInKey.second == *resourcePath) {
      Log::Error(Format("Resources->Load: [{0}] is not of type [{1}] (a built-in of another type)",
                        path, typeName));
      return nullptr;
    }
  }
  const auto loader = state.loaders.find(type);
  if (loader == state.loaders.end()) {
    Log::Error(Format("Resources->Load: no loader for type [{0}] (loading [{1}])", typeName, path));
    return nullptr;
  }

  // The first extension with a file decides. If a TextAsset has both strings.txt and strings.csv,
  // the .txt is used, and a failure to read or decode it does not fall through to the .csv.
  for (const std::string& extension : loader->second.extensions) {
    // Appended as text, since replace_extension would turn "v1.2" into "v1.txt" instead of
    // "v1.2.txt".
    std::filesystem::path file = root / (*resourcePath + extension);
    if (!IsFile(file)) continue;
    // The folded path has no "..", but a symlink below the root can still lead out of it.
    if (!IsInsideFolder(root, file)) {
      Log::Error(Format("Resources->Load: path [{0}] leaves the assets folder", path));
      return nullptr;
    }
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) {
      Log::Error(Format("Resources->Load: can NOT read [{0}] ({1})", path, file.string()));
      return nullptr;
    }
    // The file path and bytes are moved into the request, so later messages must take the path
    // from there.
    LoadRequest request{*resourcePath, std::move(file), std::move(*bytes)};
    std::unique_ptr<Object> object = loader->second.load(request);
    if (!object) {
      Log::Error(Format("Resources->Load: [{0}] can NOT be loaded as type [{1}] ({2})", path,
                        typeName, request.filePath.string()));
      return nullptr;
    }
    if (object->Name().empty()) object->SetName(LastSegment(*resourcePath));
    Object* result = object.get();
    state.cache.emplace(std::move(key), std::move(object));
    return result;
  }

  // Name the folder searched: a wrong root ($BROWSALON_ASSETS, an installed copy) shows at once.
  const std::string other = AnyFileNamed(root, *resourcePath);
  // No extension of this type's loader had a file. A file of the same name with another extension
  // points to a wrong type, not a missing resource, and gets its own message.
  if (!other.empty()) {
    Log::Error(Format("Resources->Load: [{0}] is not of type [{1}] (found [{2}] in [{3}])", path,
                      typeName, other, root.string()));
  } else {
    std::string tried;
    for (const std::string& extension : loader->second.extensions) {
      // For TextAsset this builds ".txt, .csv, .json, .bytes".
      tried += (tried.empty() ? "" : ", ") + extension;
    }
    Log::Error(
        Format("Resources->Load: can NOT find [{0}] of type [{1}] in the assets folder [{2}] "
               "(looked for {3})",
               path, typeName, root.string(), tried));
  }
  return nullptr;
}

// Asks about the path for all types together, so true does not promise that a Load of one
// particular type succeeds. Contents are not read.
bool Resources::Exists(std::string_view path) {
  const std::optional<std::string> resourcePath = CheckedPath("Exists", path);
  if (!resourcePath) return false;
  for (const auto& [key, make] : State().builtIns) {
    if (key.second == *resourcePath) return true;
  }
  const std::filesystem::path root = Root();
  for (const auto& [type, loader] : State().loaders) {
    for (const std::string& extension : loader.extensions) {
      const std::filesystem::path file = root / (*resourcePath + extension);
      if (IsFile(file) && IsInsideFolder(root, file)) return true;
    }
  }
  return false;
}

bool Resources::UnloadObject(std::type_index type, std::string_view path) {
  const std::optional<std::string> resourcePath = CheckedPath("Unload", path);
  if (!resourcePath) return false;
  ResourceState& state = State();
  // Finds the object only under the root it was loaded with, as the root is part of the key.
  const auto cached = state.cache.find({type, (Root() / *resourcePath).string()});
  if (cached == state.cache.end()) return false;
  // Taken out of the cache before it is destroyed, as in UnloadAll.
  std::unique_ptr<Object> object = std::move(cached->second);
  // Drops the entry, by now holding null, so that the destructor run by the reset below finds no
  // trace of the object in the cache.
  state.cache.erase(cached);
  object.reset();
  return true;
}

void Resources::UnloadAll() {
  // Moved out first, so a destructor that reaches Resources sees a consistent, empty cache.
  auto cache = std::move(State().cache);
  // A moved-from map is valid but its contents are unspecified; clearing makes it surely empty.
  State().cache.clear();
  // The objects die here. Anything a destructor loads meanwhile goes into the shared cache and
  // stays loaded.
  cache.clear();
}

}  // namespace platform
