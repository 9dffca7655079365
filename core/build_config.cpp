/*
 * Reads per-platform build settings from JSON and keeps one loaded copy for all callers. FromJson
 * builds each entry from defaults, overlays the file's fields and then the environment's
 * passwords, and gives up at the first bad value. Instance ensures the asset type before loading,
 * and GetConfig searches the resulting list.
 */
#include "core/build_config.h"

#include <cctype>
#include <cstdlib>

#include "core/data_asset_type.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"

namespace core {

// A new object starts with one Android entry, which FromJson keeps only when the file has no list.
BuildConfig::BuildConfig() {
  allPlatformItems.emplace_back(MultiPlatformType::Android);
}

BuildConfig* BuildConfig::Instance() {
  // A failed load leaves the handle empty, so the next call tries again.
  if (!instance) {
    EnsureDataAssetType<BuildConfig>();
    instance = platform::Resources::Load<BuildConfig>(RESOURCE_PATH).Get();
  }
  return instance.Get();
}

// With duplicate platforms the earliest entry wins; FromJson does not refuse them. The pointer
// refers into the vector, so adding or clearing entries can invalidate it.
MultiPlatformConfig* BuildConfig::GetConfig(MultiPlatformType pType) {
  for (MultiPlatformConfig& config : allPlatformItems) {
    if (config.curPlatform == pType) return &config;
  }
  return nullptr;
}

namespace {

const char* PlatformKey(MultiPlatformType type) {
  return type == MultiPlatformType::iOS ? "IOS" : "ANDROID";
}

bool WellFormedPassword(const std::string& password) {
  if (password.size() != 16) return false;
  // The unsigned type matters: isalnum is undefined for negative values, which a plain char can
  // hold for non-ASCII bytes.
  for (unsigned char c : password) {
    if (!std::isalnum(c)) return false;
  }
  return true;
}

// A variable that is set but empty counts as unset and leaves the asset's value in place. A
// malformed password only causes a warning and stays in the field.
void TakePassword(std::string& field, const std::string& variable, std::string_view what,
                  std::string_view resourcePath) {
  if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0') {
    field = value;
  }
  if (!field.empty() && !WellFormedPassword(field)) {
    platform::Log::Warning(platform::Format(
        "BuildConfig [{0}]: the {1} is not 16 letters and digits (from {2} or the asset)",
        resourcePath, what, variable));
  }
}

}  // namespace

void BuildConfig::ApplyPasswordSettings(MultiPlatformConfig& config,
                                        std::string_view resourcePath) {
  const std::string prefix = std::string("BROWSALON_") + PlatformKey(config.curPlatform);
  TakePassword(config.keystorePass, prefix + "_KEYSTORE_PASS", "key store password", resourcePath);
  TakePassword(config.keyaliasPass, prefix + "_KEYALIAS_PASS", "key alias password", resourcePath);
}

std::unique_ptr<BuildConfig> BuildConfig::FromJson(const nlohmann::json& json,
                                                   std::string_view resourcePath) {
  // Logs the reason and returns null, so the partly filled config is destroyed on each early
  // return.
  auto fail = [&](std::string_view what) {
    platform::Log::Error(platform::Format("BuildConfig [{0}]: {1}", resourcePath, what));
    return std::unique_ptr<BuildConfig>();
  };
  auto config = std::make_unique<BuildConfig>();
  const auto items = json.find("allPlatformItems");
  // A missing list is not an error, whereas an empty one yields a config with no entries.
  if (items == json.end()) {
    for (MultiPlatformConfig& entry : config->allPlatformItems) {
      ApplyPasswordSettings(entry, resourcePath);
    }
    return config;
  }
  if (!items->is_array()) return fail("\"allPlatformItems\" is not a list");
  // Without this, GetConfig(Android) would find the constructor's entry before the file's.
  config->allPlatformItems.clear();
  for (size_t i = 0; i < items->size(); ++i) {
    const nlohmann::json& item = (*items)[i];
    const std::string at = platform::Format("allPlatformItems[{0}]", i);
    if (!item.is_object()) return fail(at + " is not an object");
    // An entry that names no platform counts as iOS.
    MultiPlatformType type = MultiPlatformType::iOS;
    if (const auto platform = item.find("curPlatform"); platform != item.end()) {
      // Accepts the exact name or the enum's number; "ios" in lower case is refused.
      if (*platform == "iOS" || *platform == 0) {
        type = MultiPlatformType::iOS;
      } else if (*platform == "Android" || *platform == 1) {
        type = MultiPlatformType::Android;
      } else {
        return fail(at + ": \"curPlatform\" is not iOS or Android");
      }
    }
    MultiPlatformConfig entry(type);
    struct Text {
      const char* name;
      std::string MultiPlatformConfig::*field;
    };
    const Text texts[] = {
        {"bundleId", &MultiPlatformConfig::bundleId},
        {"bundleVersion", &MultiPlatformConfig::bundleVersion},
        {"keystoreName", &MultiPlatformConfig::keystoreName},
        {"keystorePass", &MultiPlatformConfig::keystorePass},
        {"keyaliasName", &MultiPlatformConfig::keyaliasName},
        {"keyaliasPass", &MultiPlatformConfig::keyaliasPass},
    };
    for (const Text& text : texts) {
      const auto value = item.find(text.name);
      if (value == item.end()) continue;
      if (!value->is_string())
        return fail(platform::Format("{0}: \"{1}\" is not text", at, text.name));
      // Member access binds tighter than .*, so this writes the entry's member that text.field
      // points to.
      entry.*text.field = value->get<std::string>();
    }
    struct Flag {
      const char* name;
      bool MultiPlatformConfig::*field;
    };
    for (const Flag& flag : {Flag{"foldout", &MultiPlatformConfig::foldout},
                             Flag{"isSelected", &MultiPlatformConfig::isSelected}}) {
      const auto value = item.find(flag.name);
      if (value == item.end()) continue;
      if (!value->is_boolean()) {
        return fail(platform::Format("{0}: \"{1}\" is not true or false", at, flag.name));
      }
      entry.*flag.field = value->get<bool>();
    }
    if (const auto code = item.find("bundleVersionCode"); code != item.end()) {
      // Unsigned values are compared as uint64_t because a huge one would turn negative as int64_t
      // and could pass. So 2147483647 and -1 fit, 2147483648 does not, and 1.0 fails as a
      // non-integer.
      const bool fits = code->is_number_unsigned()
                            ? code->get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                            : code->is_number_integer() && code->get<int64_t>() >= INT32_MIN &&
                                  code->get<int64_t>() <= INT32_MAX;
      if (!fits) {
        return fail(at + ": \"bundleVersionCode\" is not a 32-bit integer");
      }
      entry.bundleVersionCode = static_cast<int32_t>(code->get<int64_t>());
    }
    // Runs after the text fields are read; earlier, the file's passwords would overwrite the
    // environment's.
    ApplyPasswordSettings(entry, resourcePath);
    config->allPlatformItems.push_back(std::move(entry));
  }
  return config;
}

}  // namespace core
