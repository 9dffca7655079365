// The gallery of past customers on disk: each finished level's before and after photos, kept
// through the photo storage (TextureAssetUtils) in its folder under the persistent data folder
// as "customer<N>_before.png" and "customer<N>_after.png", N the level number, and the stars
// the level was rated with beside them in "customer<N>_stars.txt" (one digit, 1 to 3). A level
// played again replaces its pair and its stars. The newest kKeep customers are kept; saving a
// pair deletes the files of older ones.
//
// "Save picture" writes a pair side by side as one PNG into the user's pictures folder:
// $XDG_PICTURES_DIR when set, else ~/Pictures, created when missing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {
class Texture2D;
}  // namespace platform

namespace game {

class GalleryStore {
 public:
  GalleryStore() = delete;

  static constexpr int kKeep = 60;

  // The photo name of a level's before or after photo, as the photo storage takes it (no
  // extension).
  static std::string PhotoName(int level, bool after);
  // Saves the pair of `level` with its `stars` (1..3; 0: not rated, no stars kept), then
  // deletes what falls beyond kKeep.
  static void SavePair(int level, const platform::Texture2D& before,
                       const platform::Texture2D& after, int stars = 0);
  // SavePair with the photos already encoded as PNG (GalleryPairSave encodes them away from the
  // frame). An empty photo is reported as one that could not be encoded and not written.
  static void WritePair(int level, std::span<const uint8_t> beforePng,
                        std::span<const uint8_t> afterPng, int stars = 0);
  // The stars kept with the pair of `level`; 0 when none were kept (a pair saved before
  // ratings existed). A stars file that holds no digit from 1 to 3 is reported with a warning
  // naming it and read as 0.
  static int Stars(int level);
  // The levels with at least one photo on disk, newest first (by the time of their newest file;
  // the higher level first on a tie).
  static std::vector<int> Levels();
  // Deletes both photos of `level` and its stars.
  static void DeletePair(int level);
  // Deletes the pairs beyond the newest `keep`.
  static void Prune(int keep = kKeep);

  // Where "Save picture" writes; empty when neither $XDG_PICTURES_DIR nor $HOME is set.
  static std::filesystem::path PicturesFolder();
  // `before` and `after` side by side (the after photo on the right; the shorter one centred
  // on a white ground), written as "browsalon_customer<N>.png" into PicturesFolder(), creating
  // it when missing. The path written, or empty after logging why nothing was written.
  static std::filesystem::path SaveSideBySide(int level, const platform::Texture2D& before,
                                              const platform::Texture2D& after);
  // The two photos side by side in one texture (exposed for tests).
  static std::unique_ptr<platform::Texture2D> Combine(const platform::Texture2D& before,
                                                      const platform::Texture2D& after);
};

}  // namespace game
