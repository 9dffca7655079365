// The process-wide preferences: static operations over one Preferences instance stored at
// App::PersistentDataPath() / "preferences.json", opened on first use. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class Preferences;

class PlayerPrefs {
 public:
  PlayerPrefs() = delete;

  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetInt(std::string_view key, int32_t value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();

  // Drops the instance: the next call opens the file again (e.g. after App::SetDataRoot).
  static void Reopen();
  // The file the instance uses (opening it if needed).
  static std::filesystem::path File();
};

}  // namespace platform
