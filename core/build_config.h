// Per-platform build settings: application identifier, version, version code and the signing
// key store.
//
// BuildConfig::Instance() is the data asset at "BuildConfig" (loaded again if it was destroyed),
// or null when there is none; nothing is logged for that beyond the loader's own report.
// GetConfig(platform) is the first entry for that platform, or null.
//
// The two key-store passwords are secrets and never part of the code or of the shipped asset:
// for each entry, the environment variables BROWSALON_<PLATFORM>_KEYSTORE_PASS and
// BROWSALON_<PLATFORM>_KEYALIAS_PASS (PLATFORM = IOS or ANDROID) win over the asset's values, and
// both are empty when neither gives one. A password that is set but not 16 letters and digits is
// reported (without its value). Messages never contain a password.
//
// File form ("BuildConfig.json"):
//   {"type": "BuildConfig", "allPlatformItems": [{"curPlatform": "Android", "bundleId": "...",
//    "bundleVersion": "0.0.1", "bundleVersionCode": 1, "keystoreName": "...",
//    "keyaliasName": "..."}]}
// An entry starts from the defaults of its platform; a field of the wrong type refuses the file
// with an error naming it, and then Instance() is null.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/resources/data_asset.h"

namespace core {

enum class MultiPlatformType : int32_t { iOS = 0, Android = 1 };

struct MultiPlatformConfig {
  MultiPlatformConfig() : MultiPlatformConfig(MultiPlatformType::iOS) {}
  explicit MultiPlatformConfig(MultiPlatformType platformType) : curPlatform(platformType) {}

  bool foldout = true;
  MultiPlatformType curPlatform;
  bool isSelected = false;
  std::string bundleId;
  std::string bundleVersion = "0.0.1";
  int32_t bundleVersionCode = 1;
  std::string keystoreName;
  std::string keystorePass;  // a build setting; see the header comment
  std::string keyaliasName;
  std::string keyaliasPass;  // a build setting; see the header comment
};

class BuildConfig : public platform::DataAsset {
 public:
  static constexpr const char* RESOURCE_PATH = "BuildConfig";

  BuildConfig();

  std::vector<MultiPlatformConfig> allPlatformItems;

  static BuildConfig* Instance();
  MultiPlatformConfig* GetConfig(MultiPlatformType pType);

  static std::unique_ptr<BuildConfig> FromJson(const nlohmann::json& json,
                                               std::string_view resourcePath);
  // Puts the passwords from the environment into `config` (see the header comment).
  static void ApplyPasswordSettings(MultiPlatformConfig& config, std::string_view resourcePath);

 private:
  inline static platform::Handle<BuildConfig> instance;
};

}  // namespace core
