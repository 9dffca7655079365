// The running app: its folders, the device language and the build flavour.
//
// None of these needs SDL to be initialised. Folders are created when first asked for; each
// accessor returns an existing folder unless the file system refuses, which is logged.
//   PersistentDataPath: the per-user data folder from SDL_GetPrefPath("BrowSalon", "BrowSalon")
//     (an empty XDG_DATA_HOME is unset first, or SDL would create a folder under /); else
//     $HOME/.local/share/BrowSalon; else a folder under the system temp folder.
//   TemporaryCachePath: a folder under the system temp folder.
//   SetDataRoot(root) moves both under root ("data" and "cache"); an empty root undoes it.
//   ExecutableFolder: the folder holding the running executable (SDL_GetBasePath), so an
//     installed program finds its files relative to itself; empty when it cannot be told.
// Main thread only, except IsDevelopmentBuild, which any thread may call.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class App {
 public:
  App() = delete;

  static std::filesystem::path PersistentDataPath();
  static std::filesystem::path TemporaryCachePath();
  static void SetDataRoot(const std::filesystem::path& root);
  static std::filesystem::path ExecutableFolder();

  // English name of the device language: "English", "French", "ChineseSimplified", ...;
  // "Unknown" when it cannot be told. From SDL's preferred locales, else LC_ALL or LANG.
  static std::string SystemLanguage();
  // Overrides SystemLanguage (tests); an empty name goes back to the device's.
  static void SetSystemLanguage(std::string language);

  // True when built with BROWSALON_DEVELOPMENT_BUILD (every build type but Release).
  static bool IsDevelopmentBuild();
  static void SetDevelopmentBuild(bool development);
};

// The language name for a POSIX or BCP 47 locale such as "fr_FR.UTF-8", "pt-BR" or "zh-Hant":
// what SystemLanguage reports for it. "Unknown" for "C", "POSIX" and unlisted languages.
std::string LanguageNameForLocale(std::string_view locale);

}  // namespace platform
