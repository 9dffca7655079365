// The data-asset loader: the JSON document check and the level list read from it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/flow/level_data.h"
#include "platform/core/log.h"
#include "platform/resources/data_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::LogCapture quiet;
  platform::LoadRequest request;
  request.resourcePath = "fuzz/level_config";
  request.filePath = "fuzz/level_config.json";
  request.bytes.assign(reinterpret_cast<const char*>(data), size);
  const std::optional<nlohmann::json> json =
      platform::ParseDataAssetJson(request, game::LevelConfig::AssetTypeName);
  // Refused bytes are an ordinary outcome; only a document that passes goes on to the level list.
  if (!json) return 0;
  const std::unique_ptr<game::LevelConfig> config =
      game::LevelConfig::FromJson(*json, request.resourcePath);
  if (config) {
    // Whatever the loader accepts must hold at least two steps in each level and a ratio from 0 to
    // 1, both ends included; a breach stops the run.
    for (const game::LevelData& level : config->LevelDatas) {
      if (level.Steps.size() < 2 || level.EyeBrowRatio < 0 || level.EyeBrowRatio > 1)
        __builtin_trap();
    }
  }
  return 0;
}
