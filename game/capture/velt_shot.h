// Camera captures into new textures, texture resampling, and PNG files of textures.
//
// A capture renders the camera (the main camera when none is given) once into a capture target,
// reads a rectangle of it into a new texture at (0, 0) (the texture's GL copy is copied on the
// GPU, not uploaded), applies the texture, and leaves no camera target or active render target
// behind. The capture target is kept for the next capture of the same size and sampling (one at
// a time). Every texture returned is new and belongs to the caller. Sizes given as floats are
// truncated toward zero. Failures (no camera, no GL context, a size GL refuses, a rectangle outside
// the target) are logged and give null.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/math/rect.h"
#include "platform/render/texture2d.h"

namespace platform {
class Camera;
}

namespace game {

class VeltShot {
 public:
  VeltShot() = delete;

  // The main camera's whole view at `ratio` times the screen size, RGB24.
  static std::unique_ptr<platform::Texture2D> GetScreenShot(float ratio);
  // A centred full-height strip `_ShotWidth` wide at a reference screen height of 768 pixels.
  static std::unique_ptr<platform::Texture2D> GetScreenShotWithWidth(
      int _ShotWidth, platform::Camera* pCamera, platform::TextureFormat pTextureFormat);
  // The camera's whole view rendered at the rectangle's size; the rectangle must sit at (0, 0).
  static std::unique_ptr<platform::Texture2D> GetScreenShotWithRect(
      const platform::Rect& pRect, platform::Camera* pCamera,
      platform::TextureFormat pTextureFormat);
  // A crop of the screen-sized view rendered with 4x multisampling, RGB24: the game's photo.
  // Only the crop is rendered (into a target of its size that holds that window of the view);
  // a rectangle that is not inside the screen is refused (logged).
  static std::unique_ptr<platform::Texture2D> GetScreenShotWithRectaa(const platform::Rect& pRect,
                                                                      platform::Camera* pCamera);
  // The game's photo spread over frames: Begin records what the camera sees now (the draws
  // and their values; the meshes' buffers are held as they are, so the scene may move on) and
  // draws the first of kPhotoParts parts of its triangles into the capture target;
  // DrawNextPart, once a frame, draws the next part; Finish, in the frame after the last part,
  // resolves and reads the crop. No frame so pays for drawing the whole photo, and none waits
  // for the rasterizer.
  // The photo is the one GetScreenShotWithRectaa would have taken in Begin's frame. Null from
  // Begin for what GetScreenShotWithRectaa refuses; null from Finish when the read fails
  // (logged).
  static constexpr int kPhotoParts = 4;
  class PendingShot {
   public:
    struct State;
    ~PendingShot();
    PendingShot(const PendingShot&) = delete;
    PendingShot& operator=(const PendingShot&) = delete;
    // Draws the next part; false, drawing nothing, once every part is drawn.
    bool DrawNextPart();
    // Draws the parts not drawn yet, then reads the photo.
    std::unique_ptr<platform::Texture2D> Finish();

   private:
    friend class VeltShot;
    explicit PendingShot(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
  };
  static std::unique_ptr<PendingShot> BeginScreenShotWithRectaa(const platform::Rect& pRect,
                                                                platform::Camera* pCamera);
  // The first time in the process, takes the game's photo and throws it away: the GL builds
  // what drawing the scene into a multisampled target, resolving and copying it need when they
  // are first used, which would stall the frames of the first real photo. Call it where a stall
  // does not show (a level's start). Nothing after the first time, without a GL context, or
  // for a rectangle the photo would refuse (nothing logged).
  static void WarmUpScreenShotWithRectaa(const platform::Rect& pRect, platform::Camera* pCamera);
  // Every non-null camera, in order, into one screen-sized target; a crop of it, RGBA32.
  static std::unique_ptr<platform::Texture2D> CaptureCameras(
      const platform::Rect& rect, std::span<platform::Camera* const> cameras);

  // A targetWidth x targetHeight texture in the source's format whose pixel (x, y) is the
  // source's bilinear sample at (x / width, y / height).
  static std::unique_ptr<platform::Texture2D> ScaleTexture(const platform::Texture2D* source,
                                                           int targetWidth, int targetHeight);

  // Writes the PNG of `texture` to the temporary cache folder under `fileName` (replacing a file
  // there) and returns the full path; the empty string for a null texture, a name that is not a
  // plain file name, or a failed write (logged).
  static std::string SaveTexture(const std::string& fileName, const platform::Texture2D* texture);
  // Writes the PNG to GetTexturePersistentDataPath(pTextureName), replacing any file there.
  static void SaveTextureToPersistentDataPath(const platform::Texture2D* pTargetTexture,
                                              const std::string& pTextureName);
  // The persistent data folder + "/" + pTextureName + ".png".
  static std::string GetTexturePersistentDataPath(const std::string& pTextureName);
  // Deletes that file if it exists.
  static void DeleteTextureInPersistentDataPath(const std::string& pTextureName);
};

// Whether `name` names a file directly inside a folder: not empty, no path separator, not "."
// or "..". Names from callers are joined to our folders only when this holds.
bool IsPlainFileName(const std::string& name);

// Writes the PNG of `texture` to `path` (atomically, replacing a file there). False, logged with
// `who` and the path, when the texture cannot be encoded or the file cannot be written.
bool WritePng(const platform::Texture2D& texture, const std::string& path, const char* who);

}  // namespace game
