/*
 * Answers where the app keeps its files, which language the device uses and whether this is a
 * development build. Folder and language settings share one mutex-guarded state, while the build
 * flag is a separate atomic. A data root, when set, takes precedence over the system folders, and
 * a language override takes precedence over SDL and the environment. The system data folder is
 * searched for once and cached until SetDataRoot clears it.
 */
#include "platform/app/app.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace platform {
namespace {

#ifdef BROWSALON_DEVELOPMENT_BUILD
constexpr bool kDevelopmentBuild = true;
#else
constexpr bool kDevelopmentBuild = false;
#endif

// Starts from the compile-time flavour and can be changed at run time; being atomic, it needs no
// lock.
std::atomic<bool> developmentBuild{kDevelopmentBuild};

// The mutex guards all the other fields. An empty `dataRoot` means the system folders are in use.
struct AppState {
  std::mutex mutex;
  std::filesystem::path dataRoot;
  std::filesystem::path systemDataPath;  // cached once found
  std::string language;                  // override when not empty
};

AppState& State() {
  // Built on first use, so calls made during static initialisation elsewhere also find it ready.
  static AppState state;
  return state;
}

// An unset variable and an empty one both come back as an empty string, and callers treat them
// alike.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// `path` exists as a folder afterwards, or the failure is logged and false returned.
bool EnsureFolder(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // The check looks at the outcome, not at whether something was created, so a folder that already
  // exists counts as success.
  if (std::filesystem::is_directory(path)) return true;
  Log::Error(Format("App: can NOT create folder [{0}]: {1}", path.string(), error.message()));
  return false;
}

std::filesystem::path SystemTempFolder() {
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : temp;
}

// Tries each candidate in turn and takes the first that exists or can be created. The last one is
// returned even if creating it fails, so the caller always gets a non-empty path to cache.
std::filesystem::path FindSystemDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // This must come before SDL_GetPrefPath, which reads the variable. It changes the environment of
  // the whole process, so no other thread may be using the environment meanwhile.
  if (xdg != nullptr && *xdg == '\0') unsetenv("XDG_DATA_HOME");
  if (char* pref = SDL_GetPrefPath("BrowSalon", "BrowSalon")) {
    // SDL hands over ownership of the string, so it is copied before being freed.
    std::string text(pref);
    SDL_free(pref);
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    if (EnsureFolder(text)) return text;
  }
  const std::string home = Env("HOME");
  if (!home.empty()) {
    std::filesystem::path path = std::filesystem::path(home) / ".local/share/BrowSalon";
    if (EnsureFolder(path)) return path;
  }
  std::filesystem::path path = SystemTempFolder() / "BrowSalon" / "data";
  EnsureFolder(path);
  return path;
}

struct LanguageCode {
  std::string_view code;
  std::string_view name;
};

// Codes must be lower case, because the lookup compares them with lowered text. Hebrew and
// Indonesian appear under both their current codes and the older "iw" and "in". Chinese is absent
// because its name depends on script or region, which the lookup handles separately.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},     {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},    {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},    {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},     {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},     {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"nb", "Norwegian"},
    {"nn", "Norwegian"},     {"no", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"bs", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},     {"es", "Spanish"},
    {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},       {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},    {"hi", "Hindi"},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Only ASCII letters change, so the result doesn't depend on the process's C locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::string LanguageNameForLocale(std::string_view locale) {
  const std::string lower = Lower(locale);
  // Cuts at the first separator: "pt-BR" becomes "pt" and "-br", which gives Portuguese. Without a
  // separator, `split` is npos and the whole text is the language. Both views point into `lower`,
  // which must outlive them.
  const size_t split = lower.find_first_of("_-.@");
  const std::string_view language = std::string_view(lower).substr(0, split);
  const std::string_view rest =
      split == std::string::npos ? std::string_view() : std::string_view(lower).substr(split);
  if (language == "zh") {
    // "zh_TW.UTF-8" leaves "_tw.utf-8", which contains "tw" and so gives ChineseTraditional. A
    // plain "zh" falls through to ChineseSimplified.
    for (std::string_view traditional : {"hant", "tw", "hk", "mo"}) {
      if (rest.find(traditional) != std::string_view::npos) return "ChineseTraditional";
    }
    return "ChineseSimplified";
  }
  for (const LanguageCode& entry : kLanguages) {
    if (entry.code == language) return std::string(entry.name);
  }
  return "Unknown";
}

std::filesystem::path App::PersistentDataPath() {
  AppState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.dataRoot.empty()) {
    // This path isn't cached, so the folder is created again if it has vanished between calls.
    std::filesystem::path path = state.dataRoot / "data";
    EnsureFolder(path);
    return path;
  }
  if (state.systemDataPath.empty()) state.systemDataPath = FindSystemDataPath();
  return state.systemDataPath;
}

std::filesystem::path App::ExecutableFolder() {
  // The lambda runs once, and its result is kept for the life of the process, even when it is
  // empty.
  static const std::filesystem::path folder = [] {
    std::filesystem::path found;
    if (char* base = SDL_GetBasePath()) {
      found = std::filesystem::path(base).lexically_normal();
      SDL_free(base);
    }
    // SDL ends the folder with a separator; drop it so parent_path() goes one level up.
    if (!found.empty() && !found.has_filename()) found = found.parent_path();
    return found;
  }();
  return folder;
}

std::filesystem::path App::TemporaryCachePath() {
  AppState& state = State();
  std::lock_guard lock(state.mutex);
  std::filesystem::path path = !state.dataRoot.empty() ? state.dataRoot / "cache"
                                                       : SystemTempFolder() / "BrowSalon" / "cache";
  EnsureFolder(path);
  return path;
}

void App::SetDataRoot(const std::filesystem::path& root) {
  AppState& state = State();
  std::lock_guard lock(state.mutex);
  state.dataRoot = root;
  // Forgetting the cached path makes the search run again once the root is empty. Files already
  // written stay where they are.
  state.systemDataPath.clear();
}

std::string App::SystemLanguage() {
  {
    // The inner scope releases the lock before the SDL and environment queries, which touch no
    // shared state here.
    AppState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.language.empty()) return state.language;
  }
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string found;
    // SDL lists locales in order of preference and ends the array with a null language. Unlisted
    // languages are skipped, so the first one with a known name wins.
    for (SDL_Locale* locale = locales; locale->language != nullptr && found.empty(); ++locale) {
      std::string name = locale->language;
      // The country matters for Chinese: "zh" with "TW" becomes "zh_TW", which selects the
      // traditional name.
      if (locale->country != nullptr) name = name + "_" + locale->country;
      const std::string language = LanguageNameForLocale(name);
      if (language != "Unknown") found = language;
    }
    SDL_free(locales);
    if (!found.empty()) return found;
  }
  for (const char* variable : {"LC_ALL", "LANG"}) {
    const std::string value = Env(variable);
    // The first non-empty variable decides, even if its language is unknown: with LC_ALL set to
    // "C" the result is "Unknown" and LANG isn't read.
    if (!value.empty()) return LanguageNameForLocale(value);
  }
  return "Unknown";
}

void App::SetSystemLanguage(std::string language) {
  AppState& state = State();
  std::lock_guard lock(state.mutex);
  // The name is stored as given, without checking it against the language table.
  state.language = std::move(language);
}

bool App::IsDevelopmentBuild() {
  return developmentBuild.load();
}
void App::SetDevelopmentBuild(bool development) {
  developmentBuild.store(development);
}

}  // namespace platform
