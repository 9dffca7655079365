/*
 * Shows the stored photo pairs as a scrolling grid, with one overlay for a large pair and another
 * for the delete question. BuildGallery creates the objects and fills the panel's handles; Open
 * then calls Rebuild, which makes a cell per stored level and starts the thumbnail loaders. Loader
 * callbacks and the frame limit in Update end in the same two methods, ShowThumbnail and
 * ShowDetailPhoto. Those drop results that no longer matter by comparing generation_ or
 * detailLevel_. detailLevel_ and pendingDelete_ also keep either overlay from opening while the
 * other is in use.
 */
#include "game/scene/gallery_panel.h"

#include <algorithm>
#include <filesystem>

#include "game/capture/texture_asset_utils.h"
#include "game/data/localization_mgr.h"
#include "game/data/localization_view_text.h"
#include "game/scene/gallery_store.h"
#include "game/scene/hud_widgets.h"
#include "game/steps/result_rating_view.h"
#include "game/ui/com_ui_drag_operation_control.h"
#include "game/ui/common_button.h"
#include "game/ui/common_mark_raycast.h"
#include "game/ui/long_press_or_click_event_trigger.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/render/texture2d.h"
#include "platform/routines/routine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

using platform::GameObject;
using platform::Handle;
using platform::Transform;

namespace {

// BuildGallery gives the viewport this height, and Scroll and LayOut measure against it, so all
// three must agree.
constexpr float kViewportHeight = 1240.0f;
const platform::Color kPlaceholder(0.8f, 0.78f, 0.8f, 1.0f);

// Without a localization manager the key itself is the text, and callers that format the result
// get the key as their format string.
std::string Localized(const std::string& key) {
  const LocalizationMgr* manager = LocalizationMgr::Instance();
  return manager != nullptr ? manager->GetLocalization(key) : key;
}

// The error_code overload reports a failed lookup as false instead of throwing.
bool PhotoOnDisk(int level, bool after) {
  std::error_code error;
  return std::filesystem::is_regular_file(
      TextureAssetUtils::GetTexturePath(GalleryStore::PhotoName(level, after)), error);
}

}  // namespace

void GalleryPanel::Awake() {
  instance_ = this;
}

void GalleryPanel::Start() {
  // All six buttons share one handler, which tells them apart by pointer; a button that was not
  // set is skipped.
  for (const auto& button :
       {openButton, closeButton, saveButton, detailCloseButton, deleteButton, keepButton}) {
    if (button) button->OnClickEvent.Subscribe(this, &GalleryPanel::OnButton);
  }
  if (viewport) {
    if (auto* relay = viewport->GetComponent<ComUiDragOperationControl>()) {
      // The relay keeps this callback, so it captures a handle it can test on each drag instead of
      // a bare pointer to the panel.
      Handle<GalleryPanel> self = this;
      relay->DragEvent = [self](int phase, platform::PointerEventData& data) {
        if (!self || phase != 1 || !self->content) return;
        // Screen pixels to reference units: the canvas scales both axes alike.
        const float scale = self->content->GetTransform()->LossyScale().y;
        // At a scale of 0.5, a drag of 30 pixels scrolls 60 units. The test keeps a canvas scaled
        // to zero from dividing by zero.
        if (scale > 0.0f) self->Scroll(data.delta.y / scale);
      };
    }
  }
}

void GalleryPanel::FitCards() {
  // Each card shrinks to fit the screen (its parent spans the canvas), so its buttons stay in
  // reach on wide and small screens.
  for (const Handle<platform::RectTransform>& card : cards) {
    if (card) hud::FitToParent(*card, kCardMargin);
  }
}

void GalleryPanel::Update() {
  // The frame counters stand still while the panel is hidden, so only frames with the gallery open
  // count towards the loading limit.
  if (!IsOpen()) return;
  FitCards();
  // Testing for equality makes this run once per Rebuild, on the 30th open frame; the counter then
  // simply runs on. ThumbnailDone changes fields of the cells but adds and removes none, which
  // this loop over cells_ relies on.
  if (++loadFrames_ == kLoadFrames) {
    for (const Cell& cell : cells_) {
      if (!cell.loaded) ThumbnailDone(cell.level, generation_);
    }
  }
  // Both photos are given up on the same frame, but DetailPhotoDone passes over one whose texture
  // has already arrived.
  if (detailLevel_ != 0 && ++detailFrames_ == kLoadFrames) {
    DetailPhotoDone(detailLevel_, false);
    DetailPhotoDone(detailLevel_, true);
  }
}

void GalleryPanel::OnDestroy() {
  // Cleared only while it still points here, so a panel that registered itself later keeps its
  // place.
  if (instance_.Get() == this) instance_ = nullptr;
}

bool GalleryPanel::IsOpen() const {
  return panel && panel->ActiveInHierarchy();
}

// The overlays and their levels are reset before the grid is built, so a pair or question left
// from the last visit does not come back. Fitting the cards here spares them a first frame at the
// wrong size, before Update runs.
void GalleryPanel::Open() {
  if (!panel) return;
  panel->SetActive(true);
  if (detail) detail->SetActive(false);
  if (confirm) confirm->SetActive(false);
  detailLevel_ = 0;
  pendingDelete_ = 0;
  Rebuild();
  FitCards();
}

void GalleryPanel::Close() {
  if (panel) panel->SetActive(false);
  ++generation_;  // thumbnails still loading are dropped
  for (Cell& cell : cells_) {
    if (cell.object) platform::Destroy(cell.object.Get());
  }
  cells_.clear();
  // The large photos are held only while the gallery is open; setting detailLevel_ to 0 below also
  // turns away any still loading.
  detailTextures_[0].reset();
  detailTextures_[1].reset();
  detailLevel_ = 0;
  pendingDelete_ = 0;
}

// Cells still loading are counted, so the number starts at the full grid and falls as photos turn
// out to be broken.
int GalleryPanel::Count() const {
  return static_cast<int>(
      std::count_if(cells_.begin(), cells_.end(), [](const Cell& cell) { return !cell.broken; }));
}

void GalleryPanel::Rebuild() {
  // Callbacks started for the earlier grid carry the old number and are refused, even when the new
  // grid has a cell for the same level.
  ++generation_;
  for (Cell& cell : cells_) {
    if (cell.object) platform::Destroy(cell.object.Get());
  }
  cells_.clear();
  if (!content) return;
  const std::vector<int> levels = GalleryStore::Levels();
  for (size_t i = 0; i < levels.size(); ++i) {
    const int level = levels[i];
    // Cells fill row by row. Index 7 gives column 1 and row 2, centred at x 300 * (1 - 1) = 0 and
    // y -420 * 2.5 = -1050 from the content's top edge. The "column - 1" below centres the grid
    // only for three columns, so a change of kColumns needs a new offset.
    const int column = static_cast<int>(i) % kColumns;
    const int row = static_cast<int>(i) / kColumns;
    GameObject* object =
        hud::Rect("Customer " + std::to_string(level), content->GetTransform(), {0.5f, 1.0f},
                  {kCellWidth * static_cast<float>(column - 1),
                   -kRowHeight * (static_cast<float>(row) + 0.5f)},
                  {280.0f, 400.0f});
    hud::AddImage(object, "photo_frame");
    GameObject* photo =
        hud::Rect("Photo", object->GetTransform(), {0.5f, 0.5f}, {0.0f, 50.0f}, {216.0f, 281.0f});
    auto* image = photo->AddComponent<platform::RawImage>();
    image->SetRaycastTarget(false);
    image->SetColor(kPlaceholder);
    // The stars the customer was rated with, when they were kept (older pairs have none).
    if (const int stars = GalleryStore::Stars(level); stars > 0) {
      // The three stars sit at x -52, 0 and 52; a rating of 2 colours the first two as earned.
      for (int k = 0; k < 3; ++k) {
        GameObject* star =
            hud::Rect("Star " + std::to_string(k + 1), object->GetTransform(), {0.5f, 0.5f},
                      {-52.0f + 52.0f * static_cast<float>(k), -117.0f}, {46.0f, 46.0f});
        hud::AddImage(star, "star",
                      k < stars ? ResultRatingView::kEarned : ResultRatingView::kEmpty)
            ->SetRaycastTarget(false);
      }
    }
    GameObject* label =
        hud::Rect("Level", object->GetTransform(), {0.5f, 0.5f}, {0.0f, -168.0f}, {270.0f, 56.0f});
    hud::AddText(label, 40, hud::kInk)
        ->SetText(platform::Format(Localized("gallery_level"), level));
    auto* press = object->AddComponent<LongPressOrClickEventTrigger>();
    Handle<GalleryPanel> self = this;
    // The level is captured by value because the loop variable is gone when the press comes.
    press->OnClick = [self, level] {
      if (self) self->ShowPair(level);
    };
    press->OnLongPress = [self, level] {
      if (self) self->AskDelete(level);
    };
    Cell cell;
    cell.level = level;
    cell.object = object;
    cell.photo = image;
    cells_.push_back(std::move(cell));
  }
  // Each thumbnail loads on a routine of its own; one that has not arrived within
  // kLoadFrames (an unreadable file never calls back) shows as missing.
  Handle<GalleryPanel> self = this;
  const int generation = generation_;
  // The loaders start only once every cell is in cells_, since a callback finds its cell there by
  // level. Only the after photo is loaded for the grid; ShowThumbnail merely checks that the
  // before photo's file exists.
  for (int level : levels) {
    StartRoutine(TextureAssetUtils::LoadTextrue(
        GalleryStore::PhotoName(level, true),
        [self, level, generation](std::unique_ptr<platform::Texture2D> texture) {
          if (self) self->ShowThumbnail(level, generation, std::move(texture));
        }));
  }
  loadFrames_ = 0;
  if (emptyText) emptyText->SetActive(cells_.empty());
  // Scroll(0) adds nothing to the position but runs LayOut, which hides the new cells that lie
  // below the viewport.
  scroll_ = 0.0f;
  Scroll(0.0f);
  if (countText) countText->SetText(std::to_string(Count()));
}

// The row count rounds up: 7 cells make (7 + 2) / 3 = 3 rows, 1260 units tall, which leaves 1260 -
// 1240 = 20 units to scroll. Six cells make 840 units, so the range is 0 and the grid stays put.
void GalleryPanel::Scroll(float units) {
  const int rows = (static_cast<int>(cells_.size()) + kColumns - 1) / kColumns;
  const float range = std::max(0.0f, static_cast<float>(rows) * kRowHeight - kViewportHeight);
  scroll_ = std::clamp(scroll_ + units, 0.0f, range);
  LayOut();
}

void GalleryPanel::LayOut() {
  if (!content) return;
  content->SetAnchoredPosition({0.0f, scroll_});
  // Cells outside the viewport are hidden, so the grid never draws beyond it.
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (!cells_[i].object) continue;
    const float top = kRowHeight * static_cast<float>(static_cast<int>(i) / kColumns) - scroll_;
    // A row shows only when it fits whole, give or take one unit for rounding. At scroll 0, row 2
    // ends at 840 + 420 = 1260 and is hidden; at scroll 20 it ends at 1240 and shows, while row 0,
    // now at -20, is hidden.
    cells_[i].object->SetActive(top >= -1.0f && top + kRowHeight <= kViewportHeight + 1.0f);
  }
}

// insert reports whether the name was new, so a repeated file returns here. The set is static and
// outlives the panel, which keeps reopening the gallery from repeating the warning.
void GalleryPanel::WarnBroken(const std::string& file, int level) {
  if (!warned_.insert(file).second) return;
  platform::Log::Warning("GalleryPanel: the photo [" + file + "] of customer " +
                         std::to_string(level) +
                         " is missing or cannot be read; a placeholder shows in its place and "
                         "the customer is left out of the count");
}

// A null texture stands for a load that failed or was given up. The generation is compared first,
// so a late callback cannot touch a newer grid.
bool GalleryPanel::ShowThumbnail(int level, int generation,
                                 std::unique_ptr<platform::Texture2D> texture) {
  if (generation != generation_) return false;
  for (Cell& cell : cells_) {
    if (cell.level != level) continue;
    cell.loaded = true;
    const bool beforeThere = PhotoOnDisk(level, false);
    // A cell needs both photos: an after photo that loaded is still not shown if the before
    // photo's file is absent, because opening the cell would show half a pair.
    if (texture == nullptr || !beforeThere) {
      cell.broken = true;
      WarnBroken(
          TextureAssetUtils::GetTexturePath(GalleryStore::PhotoName(level, texture != nullptr)),
          level);
    } else {
      // The cell owns the texture and the image gets only a bare pointer, so the texture has to
      // stay in the cell for as long as the image draws it.
      cell.texture = std::move(texture);
      if (cell.photo) {
        cell.photo->SetTexture(cell.texture.get());
        cell.photo->SetColor(hud::kWhite);
      }
    }
  }
  if (countText) countText->SetText(std::to_string(Count()));
  return true;
}

// Giving up goes through ShowThumbnail with no texture, so a timeout and a failed load mark the
// cell in the same way. A cell that has already loaded is left alone.
bool GalleryPanel::ThumbnailDone(int level, int generation) {
  if (generation != generation_) return false;
  for (const Cell& cell : cells_) {
    if (cell.level == level && !cell.loaded) return ShowThumbnail(level, generation, nullptr);
  }
  return true;
}

void GalleryPanel::DetailPhotoDone(int level, bool after) {
  if (level == detailLevel_ && !detailTextures_[after ? 1 : 0])
    ShowDetailPhoto(level, after, nullptr);
}

void GalleryPanel::ShowPair(int level) {
  // Refused while a delete question is open; AskDelete has the matching test, so the two overlays
  // never stack.
  if (!detail || pendingDelete_ != 0) return;
  detailLevel_ = level;
  detail->SetActive(true);
  if (detailTitle) detailTitle->SetText(platform::Format(Localized("gallery_level"), level));
  if (savedText) savedText->SetText("");
  for (int after = 0; after < 2; ++after) {
    // The previous pair is cleared before loading starts. Otherwise its photos would stand under
    // the new title, and DetailPhotoDone would take them for photos that had arrived.
    detailTextures_[after].reset();
    const Handle<platform::RawImage>& image = after ? detailAfter : detailBefore;
    if (image) {
      image->SetTexture(nullptr);
      image->SetColor(kPlaceholder);
    }
  }
  Handle<GalleryPanel> self = this;
  for (int after = 0; after < 2; ++after) {
    StartRoutine(TextureAssetUtils::LoadTextrue(
        GalleryStore::PhotoName(level, after == 1),
        [self, level, after](std::unique_ptr<platform::Texture2D> texture) {
          if (self) self->ShowDetailPhoto(level, after == 1, std::move(texture));
        }));
  }
  // The frame limit counts from this opening, apart from the grid's own counter.
  detailFrames_ = 0;
}

void GalleryPanel::ShowDetailPhoto(int level, bool after,
                                   std::unique_ptr<platform::Texture2D> texture) {
  // Closing the pair sets detailLevel_ to 0 and opening another changes it, so a photo that comes
  // late for an earlier pair is dropped here.
  if (level != detailLevel_) return;
  if (texture == nullptr) {
    WarnBroken(TextureAssetUtils::GetTexturePath(GalleryStore::PhotoName(level, after)), level);
    // The placeholder that ShowPair set stays in view.
    return;
  }
  detailTextures_[after ? 1 : 0] = std::move(texture);
  const Handle<platform::RawImage>& image = after ? detailAfter : detailBefore;
  if (image) {
    image->SetTexture(detailTextures_[after ? 1 : 0].get());
    image->SetColor(hud::kWhite);
  }
}

void GalleryPanel::AskDelete(int level) {
  if (!confirm || detailLevel_ != 0) return;
  pendingDelete_ = level;
  confirm->SetActive(true);
}

void GalleryPanel::SavePicture() {
  // The joined picture needs both photos, so nothing is written while either is loading or
  // missing.
  if (!detailTextures_[0] || !detailTextures_[1]) {
    if (savedText) savedText->SetText("");
    return;
  }
  const std::filesystem::path path =
      GalleryStore::SaveSideBySide(detailLevel_, *detailTextures_[0], *detailTextures_[1]);
  // An empty path means no picture was written, so no message claims one.
  if (savedText && !path.empty())
    savedText->SetText(platform::Format(Localized("gallery_saved"), path.string()));
}

void GalleryPanel::OnButton(CommonButton* button) {
  if (button == openButton.Get()) {
    Open();
  } else if (button == closeButton.Get()) {
    Close();
  } else if (button == detailCloseButton.Get()) {
    // Besides turning away late photos, this lets AskDelete work again.
    detailLevel_ = 0;
    if (detail) detail->SetActive(false);
  } else if (button == saveButton.Get()) {
    SavePicture();
  } else if (button == deleteButton.Get()) {
    // The level is read before it is reset. Rebuild then reads the store afresh, which closes the
    // gap in the grid, updates the count and returns the scroll to the top.
    if (pendingDelete_ != 0) GalleryStore::DeletePair(pendingDelete_);
    pendingDelete_ = 0;
    if (confirm) confirm->SetActive(false);
    Rebuild();
  } else if (button == keepButton.Get()) {
    pendingDelete_ = 0;
    if (confirm) confirm->SetActive(false);
  }
}

// Returns the gallery with its panel hidden and its handles set. The component sits on the root,
// not on the panel it switches, so hiding the panel does not stop it.
GalleryPanel* BuildGallery(Transform* popupBody, Transform* canvas) {
  // Spanning the canvas, so the shade and the cards fitted in it cover the whole screen.
  GameObject* root = hud::Stretch("Gallery", canvas);
  auto* gallery = root->AddComponent<GalleryPanel>();
  gallery->openButton = hud::AddButton("GalleryButton", popupBody, {0.5f, 0.5f}, {-330.0f, -460.0f},
                                       {260.0f, 120.0f}, "gallery_button", "");

  GameObject* panel = hud::Stretch("GalleryPanel", root->GetTransform());
  hud::AddImage(panel, "", hud::kShade);
  GameObject* card =
      hud::Rect("Card", panel->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {1020.0f, 1640.0f});
  hud::AddImage(card, "panel");
  // The panel picture lets a little through; a second layer under the grid keeps the result
  // popup behind the card from showing through it.
  hud::AddImage(hud::Stretch("Backing", card->GetTransform()), "panel")->SetRaycastTarget(false);
  gallery->cards.emplace_back(platform::GetRectTransform(card));
  Transform* body = card->GetTransform();
  GameObject* title = hud::Rect("Title", body, {0.5f, 0.5f}, {-60.0f, 730.0f}, {760.0f, 100.0f});
  hud::AddLocalizedText(title, "gallery_title", 60, hud::kInk);
  GameObject* count = hud::Rect("Count", body, {0.5f, 0.5f}, {390.0f, 730.0f}, {160.0f, 100.0f});
  gallery->countText = hud::AddText(count, 60, hud::kInk);

  GameObject* viewport =
      hud::Rect("Viewport", body, {0.5f, 0.5f}, {0.0f, 20.0f}, {960.0f, kViewportHeight});
  // An invisible touch target over the whole grid takes the drags that scroll it.
  viewport->AddComponent<CommonMarkRaycast>();
  // Start looks for this relay on the viewport and attaches the scrolling to it.
  viewport->AddComponent<ComUiDragOperationControl>();
  gallery->viewport = platform::GetRectTransform(viewport);
  GameObject* content = GameObject::CreateUI("Content", viewport->GetTransform());
  platform::RectTransform* rect = platform::GetRectTransform(content);
  // Anchored along the viewport's top edge with its pivot there too, so the content's y is the
  // scroll position itself: LayOut writes scroll_ straight into it, and a larger value moves the
  // grid up.
  rect->SetAnchorMin({0.0f, 1.0f});
  rect->SetAnchorMax({1.0f, 1.0f});
  rect->SetPivot({0.5f, 1.0f});
  rect->SetSizeDelta({0.0f, 0.0f});
  rect->SetAnchoredPosition({0.0f, 0.0f});
  gallery->content = rect;
  GameObject* empty = hud::Rect("Empty", body, {0.5f, 0.5f}, {0.0f, 200.0f}, {900.0f, 100.0f});
  hud::AddLocalizedText(empty, "gallery_empty", 48, hud::kInk);
  gallery->emptyText = empty;
  gallery->closeButton = hud::AddButton("CloseGallery", body, {0.5f, 0.5f}, {0.0f, -720.0f},
                                        {420.0f, 130.0f}, "settings_close", "");

  // The pair shown large.
  GameObject* detail = hud::Stretch("Pair", panel->GetTransform());
  hud::AddImage(detail, "", hud::kShade);
  GameObject* detailCard =
      hud::Rect("Card", detail->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {1020.0f, 1300.0f});
  hud::AddImage(detailCard, "panel");
  gallery->cards.emplace_back(platform::GetRectTransform(detailCard));
  Transform* pair = detailCard->GetTransform();
  GameObject* detailTitle =
      hud::Rect("Title", pair, {0.5f, 0.5f}, {0.0f, 540.0f}, {900.0f, 100.0f});
  gallery->detailTitle = hud::AddText(detailTitle, 60, hud::kInk);
  // Builds one framed photo and returns the image inside the frame, which ShowPair and
  // ShowDetailPhoto fill. Frames 470 wide centred at -245 and 245 leave a gap of 20 between them.
  auto photo = [&](const char* name, float x) {
    GameObject* frame = hud::Rect(name, pair, {0.5f, 0.5f}, {x, 130.0f}, {470.0f, 610.0f});
    hud::AddImage(frame, "photo_frame");
    GameObject* shot =
        hud::Rect("Photo", frame->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {406.0f, 528.0f});
    auto* image = shot->AddComponent<platform::RawImage>();
    image->SetRaycastTarget(false);
    return image;
  };
  gallery->detailBefore = photo("Before", -245.0f);
  gallery->detailAfter = photo("After", 245.0f);
  GameObject* saved = hud::Rect("Saved", pair, {0.5f, 0.5f}, {0.0f, -260.0f}, {960.0f, 140.0f});
  gallery->savedText = hud::AddText(saved, 30, hud::kInk);
  gallery->saveButton = hud::AddButton("SavePicture", pair, {0.5f, 0.5f}, {-230.0f, -450.0f},
                                       {420.0f, 130.0f}, "gallery_save", "");
  gallery->detailCloseButton = hud::AddButton("ClosePair", pair, {0.5f, 0.5f}, {230.0f, -450.0f},
                                              {420.0f, 130.0f}, "settings_close", "");
  detail->SetActive(false);
  gallery->detail = detail;

  // The question before a deletion.
  GameObject* confirm = hud::Stretch("ConfirmDelete", panel->GetTransform());
  hud::AddImage(confirm, "", hud::kShade);
  GameObject* question =
      hud::Rect("Card", confirm->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 500.0f});
  hud::AddImage(question, "panel");
  gallery->cards.emplace_back(platform::GetRectTransform(question));
  GameObject* words = hud::Rect("Question", question->GetTransform(), {0.5f, 0.5f}, {0.0f, 100.0f},
                                {820.0f, 120.0f});
  hud::AddLocalizedText(words, "gallery_delete_question", 52, hud::kInk);
  gallery->deleteButton =
      hud::AddButton("Delete", question->GetTransform(), {0.5f, 0.5f}, {-200.0f, -110.0f},
                     {360.0f, 130.0f}, "gallery_delete", "");
  gallery->keepButton = hud::AddButton("Keep", question->GetTransform(), {0.5f, 0.5f},
                                       {200.0f, -110.0f}, {360.0f, 130.0f}, "gallery_keep", "");
  confirm->SetActive(false);
  gallery->confirm = confirm;

  // Hidden last, once everything under it is built; Open is what shows it.
  panel->SetActive(false);
  gallery->panel = panel;
  return gallery;
}

}  // namespace game
