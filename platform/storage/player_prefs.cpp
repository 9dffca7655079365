/*
 * Forwards static calls to one Preferences object, which Instance builds on demand and Slot keeps
 * until Reopen empties it or the process ends.
 */
#include "platform/storage/player_prefs.h"

#include <memory>

#include "platform/app/app.h"
#include "platform/storage/preferences.h"

namespace platform {
namespace {

std::unique_ptr<Preferences>& Slot() {
  static std::unique_ptr<Preferences> instance;
  return instance;
}

Preferences& Instance() {
  std::unique_ptr<Preferences>& slot = Slot();
  // App::PersistentDataPath is read only when the object is built, so a later change of it has no
  // effect here until Reopen.
  if (!slot) slot = std::make_unique<Preferences>(App::PersistentDataPath() / "preferences.json");
  return *slot;
}

}  // namespace

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
  return Instance().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
  Instance().SetInt(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Instance().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Instance().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
  return Instance().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  Instance().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
  Instance().DeleteAll();
}
bool PlayerPrefs::Save() {
  return Instance().Save();
}
void PlayerPrefs::Reopen() {
  // Nothing is saved at this point: the setters and deletes have already tried to write their
  // changes.
  Slot().reset();
}
std::filesystem::path PlayerPrefs::File() {
  return Instance().File();
}

}  // namespace platform
