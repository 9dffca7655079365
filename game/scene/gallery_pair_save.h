// Saving one level's pair into the gallery (GalleryStore::SavePair) without holding up a frame:
// encoding two screen-sized photos as PNG takes tens of milliseconds, several frames' worth, so
// the photos' pixels are copied and encoded on a thread of their own, and Finish writes the
// files, the stars and the pruning on the calling (main) thread once they are encoded, as
// SavePair does, with its messages. The copies make the save independent of the textures, which
// may go at once. Where the build has no threads (the browser), the encoding happens at once.
#pragma once

#include <cstdint>
#include <future>
#include <utility>
#include <vector>

namespace platform {
class Texture2D;
}  // namespace platform

namespace game {

class GalleryPairSave {
 public:
  GalleryPairSave(int level, const platform::Texture2D& before, const platform::Texture2D& after,
                  int stars);
  // Finishes a save not finished yet, waiting for its encoding: a level's pair is never lost to
  // a scene reload.
  ~GalleryPairSave();
  GalleryPairSave(const GalleryPairSave&) = delete;
  GalleryPairSave& operator=(const GalleryPairSave&) = delete;

  // True when Finish would not wait.
  bool Encoded() const;
  // Writes the pair (waiting for the encoding first if need be); once.
  void Finish();
  bool Finished() const { return finished_; }

 private:
  using Pngs = std::pair<std::vector<uint8_t>, std::vector<uint8_t>>;
  int level_;
  int stars_;
  std::future<Pngs> encoding_;
  bool finished_ = false;
};

}  // namespace game
