// Persistent key-value preferences: 32-bit integers and strings by key, in one JSON file.
//
// File shape: {"ints": {"key": 1, ...}, "strings": {"key": "text", ...}}; either section may be
// missing. A key holds one value: setting an int over a string key replaces it, and GetString on
// an int key gives the default. Every Set and Delete writes the whole file through at once with
// WriteFileAtomically, so the file on disk is always a complete earlier or later state.
//
// A file that cannot be read or is not of that shape (empty, truncated, not an object, a value of
// the wrong type or out of the int32 range, a key in both sections) is reported with a warning
// naming it and moved aside to <file>.corrupt (or .corrupt.1, .corrupt.2, ... when taken; a set
// aside file is never deleted or overwritten). The instance then starts empty and its next write
// makes a fresh file. A leftover <file>.tmp from an interrupted write is never read.
// Strings are stored as UTF-8; invalid bytes are replaced by U+FFFD, with a warning.
// Not thread-safe: use from the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/storage/atomic_file.h"

namespace platform {

class Preferences {
 public:
  explicit Preferences(std::filesystem::path file);

  const std::filesystem::path& File() const { return file_; }

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  void SetInt(std::string_view key, int32_t value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the current values; false (and logged) when the file could not be written.
  bool Save();

  // Test hook: faults applied to every later write (null for none). Not owned.
  void SetWriteFaults(const AtomicWriteFaults* faults) { faults_ = faults; }

 private:
  using Value = std::variant<int32_t, std::string>;

  void Load();
  void SetAside(std::string_view reason);

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  // False when an unreadable file could not be moved aside: saving would destroy it.
  bool writable_ = true;
  const AtomicWriteFaults* faults_ = nullptr;
};

}  // namespace platform
