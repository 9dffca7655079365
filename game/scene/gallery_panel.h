// The gallery of past customers, opened from the result popup: a scrolling grid of the saved
// pairs, newest first, each cell the after photo with its level number. Thumbnails load in the
// background through the photo storage's loader. A tap on a cell shows the pair large, with
// "Save picture" (both photos side by side as one PNG in the pictures folder; the panel says
// where); a long press asks whether to delete the customer and deletes both photos on yes.
// The grid scrolls by dragging it (the drag relay on its touch target).
//
// A photo that is missing or cannot be read shows a grey placeholder, is left out of the count
// and is named in one warning (once per file and run).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"

namespace platform {
class GameObject;
class RawImage;
class RectTransform;
class Text;
class Texture2D;
class Transform;
}  // namespace platform

namespace game {

class CommonButton;

class GalleryPanel : public platform::Behaviour {
 public:
  // Grid geometry, reference units.
  static constexpr int kColumns = 3;
  static constexpr float kCellWidth = 300.0f;
  static constexpr float kRowHeight = 420.0f;
  // Frames a photo may take to load before it shows as missing.
  static constexpr int kLoadFrames = 30;

  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  static GalleryPanel* Instance() { return instance_.Get(); }

  // Set by BuildGallery.
  platform::Handle<platform::GameObject> panel;
  platform::Handle<CommonButton> openButton;
  platform::Handle<CommonButton> closeButton;
  platform::Handle<platform::RectTransform> viewport;
  platform::Handle<platform::RectTransform> content;
  platform::Handle<platform::Text> countText;
  platform::Handle<platform::GameObject> emptyText;
  platform::Handle<platform::GameObject> detail;
  platform::Handle<platform::RawImage> detailBefore;
  platform::Handle<platform::RawImage> detailAfter;
  platform::Handle<platform::Text> detailTitle;
  platform::Handle<platform::Text> savedText;
  platform::Handle<CommonButton> saveButton;
  platform::Handle<CommonButton> detailCloseButton;
  platform::Handle<platform::GameObject> confirm;
  // The grid's, the pair's and the question's cards, each scaled down to fit the screen.
  std::vector<platform::Handle<platform::RectTransform>> cards;
  static constexpr float kCardMargin = 24.0f;
  platform::Handle<CommonButton> deleteButton;
  platform::Handle<CommonButton> keepButton;

  struct Cell {
    int level = 0;
    platform::Handle<platform::GameObject> object;
    platform::Handle<platform::RawImage> photo;
    std::shared_ptr<platform::Texture2D> texture;
    bool loaded = false;
    bool broken = false;
  };

  bool IsOpen() const;
  void Open();
  void Close();
  // The cells shown, newest first.
  const std::vector<Cell>& Cells() const { return cells_; }
  // Customers whose photos are all there (the count shown).
  int Count() const;
  // The level shown large, 0 when none.
  int DetailLevel() const { return detailLevel_; }
  // The level a deletion waits to be confirmed for, 0 when none.
  int PendingDelete() const { return pendingDelete_; }
  // Scrolls the grid by `units` (reference units, positive moves the grid up).
  void Scroll(float units);
  float ScrollPosition() const { return scroll_; }

  // Called by the loaders; ShowThumbnail is false for a grid that is gone.
  bool ShowThumbnail(int level, int generation, std::unique_ptr<platform::Texture2D> texture);
  void ShowDetailPhoto(int level, bool after, std::unique_ptr<platform::Texture2D> texture);
  // A load is given up: a photo that did not arrive is shown as missing.
  bool ThumbnailDone(int level, int generation);
  void DetailPhotoDone(int level, bool after);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FitCards();
  void OnButton(CommonButton* button);
  void Rebuild();
  void LayOut();
  void ShowPair(int level);
  void AskDelete(int level);
  void WarnBroken(const std::string& file, int level);
  void SavePicture();

  std::vector<Cell> cells_;
  int generation_ = 0;
  int detailLevel_ = 0;
  int pendingDelete_ = 0;
  float scroll_ = 0.0f;
  int loadFrames_ = 0;
  int detailFrames_ = 0;
  std::shared_ptr<platform::Texture2D> detailTextures_[2];
  inline static platform::Handle<GalleryPanel> instance_;
  inline static std::set<std::string> warned_;
};

// Builds the gallery's button on the result popup's body and the panel on the canvas.
GalleryPanel* BuildGallery(platform::Transform* popupBody, platform::Transform* canvas);

}  // namespace game
