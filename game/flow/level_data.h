// The authored levels: one record per customer, in play order.
//
// The list is a data asset (a JSON file of type "LevelConfig"):
//   {"type": "LevelConfig",
//    "LevelDatas": [{"Steps": ["Start", "GuideLine", "Culling", "Microblading", "Cream", "Final"],
//                    "HairMaterial": "materials/hair_01", "EyebrowMaterial": "materials/brow_01",
//                    "SkinMaterial": "materials/skin_01", "EyeBrowRatio": 0.6,
//                    "TargetSprite": "sprites/target_01"}, ...]}
// Steps are member names of GameStep (or their numbers). Materials and the sprite are resource
// paths, looked up when first used; a missing one is an empty string. A file that breaks the
// format (a record that is not an object, a field of the wrong type, an unknown step, a ratio
// outside 0..1, a step list that does not run from Start to Final, no records at all) is refused
// as a whole with an error naming the file, the record and the field: a level list is either
// right or not used.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "game/flow/game_step.h"
#include "game/flow/resource_ref.h"
#include "platform/resources/data_asset.h"

namespace platform {
class Material;
class Sprite;
}  // namespace platform

namespace game {

struct LevelData {
  // The level's steps in order, from Start to Final.
  std::vector<GameStep> Steps;
  ResourceRef<platform::Material> HairMaterial;
  ResourceRef<platform::Material> EyebrowMaterial;
  ResourceRef<platform::Material> SkinMaterial;
  // Share of the final eyebrow strands hidden when the level starts, 0..1.
  float EyeBrowRatio = 0.0f;
  ResourceRef<platform::Sprite> TargetSprite;
};

class LevelConfig : public platform::DataAsset {
 public:
  static constexpr const char* AssetTypeName = "LevelConfig";
  // Where the game's level list lies among the resources.
  static constexpr const char* DefaultResourcePath = "config/level_config";

  using platform::DataAsset::DataAsset;

  // Entry 0 is level 1.
  std::vector<LevelData> LevelDatas;

  // Makes Resources::Load<LevelConfig> read level files; repeating it is harmless.
  static void Register();
  // Register(), then the list at `path`; empty (after an error) when it is missing or refused.
  static platform::Handle<LevelConfig> Load(std::string_view path = DefaultResourcePath);

  // The list described by `json`, or null after an error naming `path`.
  static std::unique_ptr<LevelConfig> FromJson(const nlohmann::json& json, std::string_view path);
};

}  // namespace game
