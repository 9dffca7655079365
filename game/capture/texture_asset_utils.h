// Photo storage: PNG files in the "KORVAL" folder under the persistent data folder, loaded
// back without blocking the frame.
//
// Photo names are plain file names (no folders, no ".."); any other name gives the empty path,
// which matches no file and is never written.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/render/texture2d.h"
#include "platform/routines/routine.h"

namespace game {

class TextureAssetUtils {
 public:
  TextureAssetUtils() = delete;

  static inline std::string KORVAL_PATH = "KORVAL";

  // Writes `fileName`.png, creating the folder when needed and replacing an existing file.
  static void SavePhoto(const platform::Texture2D& texture, const std::string& fileName);
  // Deletes the file named exactly `fileName` (with its extension) if it exists.
  static void DeletePhoto(const std::string& fileName);
  // The full path of `fileName`.png.
  static std::string GetTexturePath(const std::string& fileName);
  // A routine (start it on a component) that loads `fileName`.png in the background and, at the
  // end of the frame in which the completed load is noticed, calls `callback` with the texture
  // (which the callback then owns). A missing or unreadable file never calls it.
  static platform::Routine LoadTextrue(
      std::string fileName, std::function<void(std::unique_ptr<platform::Texture2D>)> callback);

 private:
  friend class TextureAssetUtilsTestAccess;
  // The full path of `path` in the photo folder, or the empty string.
  static std::string GetSaveFoodDesignFullPath(const std::string& path);
};

}  // namespace game
