// Puts each finished level's before and after photos into the gallery (GalleryStore) with the
// stars the level was rated with: once per level, under the level's number. The save starts in
// the frame the result popup shows them; the photos are encoded away from the frames
// (GalleryPairSave) and the files written kWriteFrames frames later (waiting for the encoding
// then if it is not done, so that the frame they appear in never depends on the machine), or
// when the recorder goes first.
#pragma once

#include <memory>

#include "game/scene/gallery_pair_save.h"
#include "platform/scene/behaviour.h"

namespace game {

class FinalStep;

class GalleryRecorder : public platform::Behaviour {
 public:
  static constexpr int kWriteFrames = 30;

  GalleryRecorder() = default;
  // Copies the settings; a copy has saved nothing.
  GalleryRecorder(const GalleryRecorder& other)
      : platform::Behaviour(other), finalStep(other.finalStep) {}
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<FinalStep> finalStep;
  // True once the save began (its files are written by the time the recorder is destroyed).
  bool Saved() const { return saved_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  bool saved_ = false;
  std::unique_ptr<GalleryPairSave> pending_;
  int pendingFrames_ = 0;  // frames since the save began
};

}  // namespace game
