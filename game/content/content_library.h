// Registers every generated asset as a built-in resource, so Resources::Load<T>(path) makes it
// on first use and caches it (each is generated once per process, until Resources::UnloadAll).
// Paths and what each holds: game/content/README.md. Registering again does nothing.
#pragma once

#include <string>
#include <vector>

namespace game::content {

void RegisterContentLibrary();

struct ContentEntry {
  std::string path;
  std::string type;  // "Template", "Mesh", "Material", "Texture2D", "Sprite", "AnimationClip",
                     // "AnimatorController", "FaceSurfaceAsset"
};
// Every registered path with its type, in registration order.
const std::vector<ContentEntry>& ContentCatalog();

// Names used across the head template.
struct HeadNames {
  static constexpr const char* kBody = "Body";
  static constexpr const char* kHair = "Hair";
  static constexpr const char* kCape = "Cape";
  static constexpr const char* kCullingRight = "CullingEyeBrow_R";  // the worked brow
  static constexpr const char* kCullingLeft = "CullingEyeBrow_L";
  static constexpr const char* kFinalRight = "FinalEyeBrow_R";
  static constexpr const char* kFinalLeft = "FinalEyeBrow_L";
};

}  // namespace game::content
