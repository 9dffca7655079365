// The framework's data-asset readers: debug settings (with their module list), the build
// configuration and animation clips. The first byte picks the reader, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/build_config.h"
#include "core/debug/common_debug_data.h"
#include "core/debug/debug_settings.h"
#include "platform/animation/animation_clip.h"
#include "platform/core/log.h"
#include "platform/resources/data_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte is read unconditionally below, so an empty input has to leave here.
  if (size == 0) return 0;
  platform::LogCapture quiet;
  // 0 reads debug settings, 1 the build configuration and 2 an animation clip; a byte of 7 gives 7
  // % 3 = 1.
  const uint8_t pick = data[0] % 3;
  platform::LoadRequest request;
  request.resourcePath = "fuzz/asset";
  request.filePath = "fuzz/asset.json";
  request.bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  // The clip reader takes the raw text itself, so it bypasses the JSON check the other two share.
  if (pick == 2) {
    platform::AnimationClip::FromJson(request.bytes, request.resourcePath);
    return 0;
  }
  const char* type = pick == 0 ? "DebugSettings" : "BuildConfig";
  const std::optional<nlohmann::json> json = platform::ParseDataAssetJson(request, type);
  if (!json) return 0;
  if (pick == 0) {
    std::unique_ptr<core::DebugSettings> settings =
        core::DebugSettings::FromJson(*json, request.resourcePath);
    // Looking up a module goes beyond loading, to the list the settings hold.
    if (settings) settings->GetModuleData<core::CommonDebugData>();
  } else {
    std::unique_ptr<core::BuildConfig> config =
        core::BuildConfig::FromJson(*json, request.resourcePath);
    if (config) config->GetConfig(core::MultiPlatformType::Android);
  }
  return 0;
}
