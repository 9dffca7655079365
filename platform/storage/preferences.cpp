/*
 * Holds the values in a sorted map, fills it from the file once in the constructor, and writes the
 * whole map back on each set or delete. Load checks the file piece by piece and goes to SetAside
 * at the first fault, so a file is taken whole or not at all. SetAside frees the name for a fresh
 * file, or turns saving off for this object if it can't. Keys and strings being set pass through
 * CheckedUtf8, so memory holds what the file will hold.
 */
#include "platform/storage/preferences.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace platform {
namespace {

using nlohmann::json;

// `text` with invalid UTF-8 replaced by U+FFFD, exactly as the file will hold it.
std::string ValidUtf8(std::string_view text) {
  // dump puts U+FFFD in place of invalid bytes and parse undoes the quotes and escapes, so "a"
  // followed by byte 0xFF comes back as "a" plus U+FFFD.
  const std::string dumped =
      json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
  const json back = json::parse(dumped, nullptr, false);
  return back.is_string() ? back.get<std::string>() : std::string();
}

std::string CheckedUtf8(const std::filesystem::path& file, std::string_view what,
                        std::string_view text) {
  std::string valid = ValidUtf8(text);
  if (valid != text) {
    Log::Warning(
        Format("Preferences: {0} [{1}] for [{2}] is not valid UTF-8; invalid bytes "
               "replaced",
               what, valid, file.string()));
  }
  return valid;
}

std::optional<int32_t> AsInt32(const json& value) {
  // Unsigned numbers go first because is_number_integer is true for them too, and reading
  // 18446744073709551615 as int64_t would give -1 and pass the range check. 2147483648 is refused
  // here; 1.0 is a float and falls through to nullopt.
  if (value.is_number_unsigned()) {
    const uint64_t n = value.get<uint64_t>();
    if (n <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      return static_cast<int32_t>(n);
    }
    return std::nullopt;
  }
  if (value.is_number_integer()) {
    const int64_t n = value.get<int64_t>();
    if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
      return static_cast<int32_t>(n);
    }
  }
  return std::nullopt;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  Load();
}

void Preferences::Load() {
  std::error_code error;
  // symlink_status doesn't follow links, so a dangling link counts as present and is moved aside
  // rather than taken for a missing file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file_, error))) return;
  const std::optional<std::string> bytes = ReadWholeFile(file_);
  if (!bytes) return SetAside("can NOT be read");
  const json doc = json::parse(*bytes, nullptr, false);
  if (doc.is_discarded()) return SetAside("is not valid JSON");
  if (!doc.is_object()) return SetAside("is not a JSON object");

  // Built apart from values_ so that a fault found late, say in the strings, doesn't leave the
  // ints loaded.
  std::map<std::string, Value, std::less<>> values;
  if (doc.contains("ints")) {
    const json& ints = doc["ints"];
    if (!ints.is_object()) return SetAside("has an \"ints\" that is not an object");
    for (const auto& [key, value] : ints.items()) {
      const std::optional<int32_t> n = AsInt32(value);
      if (!n) return SetAside(Format("has int [{0}] that is not a 32-bit integer", key));
      values[key] = *n;
    }
  }
  if (doc.contains("strings")) {
    const json& strings = doc["strings"];
    if (!strings.is_object()) return SetAside("has a \"strings\" that is not an object");
    for (const auto& [key, value] : strings.items()) {
      if (!value.is_string()) return SetAside(Format("has string [{0}] that is not a string", key));
      if (values.contains(key)) return SetAside(Format("has [{0}] as both int and string", key));
      values[key] = value.get<std::string>();
    }
  }
  values_ = std::move(values);
}

void Preferences::SetAside(std::string_view reason) {
  values_.clear();
  std::error_code error;
  std::filesystem::path target = file_;
  target += ".corrupt";
  // rename replaces an existing file on POSIX, so a free name is found first. With .corrupt and
  // .corrupt.1 taken, the loop stops at .corrupt.2.
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(target, error)); ++n) {
    target = file_;
    target += ".corrupt." + std::to_string(n);
  }
  std::filesystem::rename(file_, target, error);
  if (error) {
    // Nothing sets this back to true: sets and deletes still change the map, but Save refuses.
    writable_ = false;
    Log::Error(
        Format("Preferences: [{0}] {1} and can NOT be moved aside to [{2}]: {3}; using "
               "defaults, changes will not be saved",
               file_.string(), reason, target.string(), error.message()));
    return;
  }
  Log::Warning(Format("Preferences: [{0}] {1}; moved aside to [{2}], using defaults",
                      file_.string(), reason, target.string()));
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int32_t* value = std::get_if<int32_t>(&it->second);
  return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) const {
  return values_.contains(key);
}

void Preferences::SetInt(std::string_view key, int32_t value) {
  // Save's result is dropped, but the value stays in the map, so the next save that succeeds
  // writes it too.
  values_[CheckedUtf8(file_, "key", key)] = value;
  Save();
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  values_[CheckedUtf8(file_, "key", key)] = CheckedUtf8(file_, "string", value);
  Save();
}

void Preferences::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  Save();
}

void Preferences::DeleteAll() {
  values_.clear();
  Save();
}

bool Preferences::Save() {
  if (!writable_) {
    Log::Error(Format("Preferences: [{0}] not saved: its unreadable old file is still in the way",
                      file_.string()));
    return false;
  }
  // Starting from object() matters when a section stays empty: a default json would be written as
  // null, which Load rejects as not an object.
  json ints = json::object();
  json strings = json::object();
  for (const auto& [key, value] : values_) {
    if (const int32_t* n = std::get_if<int32_t>(&value)) {
      ints[key] = *n;
    } else {
      strings[key] = std::get<std::string>(value);
    }
  }
  const json doc = {{"ints", std::move(ints)}, {"strings", std::move(strings)}};
  return WriteFileAtomically(file_, doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n",
                             faults_);
}

}  // namespace platform
