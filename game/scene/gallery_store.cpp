/*
 * Keeps photo pairs and star counts as plain files and treats the folder itself as the index: no
 * list of levels is held in memory, so Levels and Stars read the disk on every call. SavePair
 * encodes and hands over to WritePair, which writes the photos, then the stars, then prunes. Prune
 * takes its order from Levels and removes through DeletePair, so file times decide what goes.
 * Exporting is a separate path: SaveSideBySide has Combine build one texture and writes it outside
 * the gallery.
 */
#include "game/scene/gallery_store.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>

#include "game/capture/texture_asset_utils.h"
#include "game/capture/velt_shot.h"
#include "platform/core/log.h"
#include "platform/render/texture2d.h"
#include "platform/storage/atomic_file.h"

namespace game {

namespace fs = std::filesystem;

// Level 7 gives "customer7_before" and "customer7_after". The pattern in Levels() must change
// together with this, or saved pairs are neither listed nor pruned.
std::string GalleryStore::PhotoName(int level, bool after) {
  return "customer" + std::to_string(level) + (after ? "_after" : "_before");
}

namespace {

// The name does not match the pattern in Levels(), so a stars file left without photos does not
// make its level count.
fs::path StarsPath(int level) {
  return fs::path(
      TextureAssetUtils::GetTexturePath("customer" + std::to_string(level) + "_stars.txt"));
}

}  // namespace

void GalleryStore::SavePair(int level, const platform::Texture2D& before,
                            const platform::Texture2D& after, int stars) {
  WritePair(level, before.EncodeToPNG(), after.EncodeToPNG(), stars);
}

void GalleryStore::WritePair(int level, std::span<const uint8_t> beforePng,
                             std::span<const uint8_t> afterPng, int stars) {
  // Each photo stands alone: one that is skipped or fails does not stop the other, so a level can
  // end up with a single photo. A photo skipped for empty data leaves an earlier file of that name
  // in place.
  for (const auto& [png, after] : {std::pair{beforePng, false}, std::pair{afterPng, true}}) {
    const std::string name = PhotoName(level, after);
    const std::string file = TextureAssetUtils::GetTexturePath(name);
    if (file.empty()) continue;
    if (png.empty()) {
      platform::Log::Error("GalleryStore->SavePair: cannot encode the photo [" + name + "] as PNG");
      continue;
    }
    std::error_code error;
    fs::create_directories(fs::path(file).parent_path(), error);
    if (!platform::WriteFileAtomically(
            file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
      platform::Log::Error("GalleryStore->SavePair: cannot write [" + file + "]");
    }
  }
  const fs::path path = StarsPath(level);
  std::error_code error;
  // The same range that Stars() accepts. A 3 is stored as "3" and a newline, which getline strips
  // again, leaving the single character checked there.
  if (stars >= 1 && stars <= 3) {
    std::ofstream out(path, std::ios::trunc);
    out << stars << '\n';
    if (!out) {
      platform::Log::Warning("GalleryStore->SavePair: can NOT write the stars of customer " +
                             std::to_string(level) + " to [" + path.string() +
                             "]; the gallery shows none for it");
    }
  } else {
    // A pair played again without a rating keeps no stars of an earlier play.
    fs::remove(path, error);
  }
  // Pruning comes last so that the files just written count with their new times; with 60 levels
  // kept, a 61st pushes out the oldest.
  Prune();
}

int GalleryStore::Stars(int level) {
  const fs::path path = StarsPath(level);
  std::error_code error;
  // A missing file is the normal unrated case and stays silent; one that exists but cannot be read
  // leaves the text empty and ends in the warning.
  if (!fs::exists(path, error)) return 0;
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '3') return text[0] - '0';
  platform::Log::Warning("GalleryStore->Stars: [" + path.string() +
                         "] holds no star count from 1 to 3; customer " + std::to_string(level) +
                         " shows no stars");
  return 0;
}

std::vector<int> GalleryStore::Levels() {
  // "x" is a dummy name, used only to learn which folder photos go to.
  const fs::path folder = fs::path(TextureAssetUtils::GetTexturePath("x")).parent_path();
  std::error_code error;
  std::map<int, fs::file_time_type> newest;
  if (folder.empty() || !fs::is_directory(folder, error)) return {};
  // Nine digits at most keep std::stoi within a 32-bit int, and the whole file name has to match,
  // so stars files are passed over.
  static const std::regex kName("customer([0-9]{1,9})_(before|after)\\.png");
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::smatch match;
    const std::string name = entry.path().filename().string();
    if (!std::regex_match(name, match, kName)) continue;
    const int level = std::stoi(match[1].str());
    const fs::file_time_type time = entry.last_write_time(error);
    auto [at, added] = newest.try_emplace(level, time);
    // Both photos of a level share one entry, which keeps the later of their times.
    if (!added) at->second = std::max(at->second, time);
  }
  std::vector<std::pair<fs::file_time_type, int>> order;
  for (const auto& [level, time] : newest) order.emplace_back(time, level);
  // If level 3 was written first and levels 4 and 5 later at the same time, the result is 5, 4, 3.
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  std::vector<int> levels;
  for (const auto& [time, level] : order) levels.push_back(level);
  return levels;
}

void GalleryStore::DeletePair(int level) {
  TextureAssetUtils::DeletePhoto(PhotoName(level, false) + ".png");
  TextureAssetUtils::DeletePhoto(PhotoName(level, true) + ".png");
  std::error_code error;
  // The error_code overload does not throw, and a level without a stars file is no error.
  fs::remove(StarsPath(level), error);
}

void GalleryStore::Prune(int keep) {
  const std::vector<int> levels = Levels();
  // Levels come newest first, so index `keep` is the first surplus one. A negative `keep` is
  // raised to 0 before the cast, which would otherwise turn it into a huge index.
  for (size_t i = static_cast<size_t>(std::max(keep, 0)); i < levels.size(); ++i)
    DeletePair(levels[i]);
}

fs::path GalleryStore::PicturesFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures != nullptr && *pictures)
    return fs::path(pictures);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home)
    return fs::path(home) / "Pictures";
  return {};
}

std::unique_ptr<platform::Texture2D> GalleryStore::Combine(const platform::Texture2D& before,
                                                           const platform::Texture2D& after) {
  constexpr int kGap = 8;
  // Photos of 300x400 and 200x300 give a 508x400 picture, the second starting at x = 308 and y =
  // 50.
  const int width = before.Width() + kGap + after.Width();
  const int height = std::max(before.Height(), after.Height());
  auto combined = platform::Texture2D::Create(width, height, platform::TextureFormat::RGB24, false,
                                              "gallery picture");
  if (!combined) return nullptr;
  // Starting from white leaves the gap and the bands beside a shorter photo white, since the
  // copies touch only photo pixels.
  std::vector<platform::Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                        platform::Color32{255, 255, 255, 255});
  auto copy = [&](const platform::Texture2D& photo, int left) {
    // `height` is the larger of the two, so this is never negative and the rows stay inside the
    // buffer.
    const int bottom = (height - photo.Height()) / 2;
    const std::vector<platform::Color32> source = photo.GetPixels32();
    for (int y = 0; y < photo.Height(); ++y) {
      for (int x = 0; x < photo.Width(); ++x) {
        pixels[static_cast<size_t>(y + bottom) * static_cast<size_t>(width) +
               static_cast<size_t>(x + left)] =
            source[static_cast<size_t>(y) * static_cast<size_t>(photo.Width()) +
                   static_cast<size_t>(x)];
      }
    }
  };
  copy(before, 0);
  copy(after, before.Width() + kGap);
  combined->SetPixels32(pixels);
  return combined;
}

fs::path GalleryStore::SaveSideBySide(int level, const platform::Texture2D& before,
                                      const platform::Texture2D& after) {
  const fs::path folder = PicturesFolder();
  if (folder.empty()) {
    platform::Log::Error(
        "GalleryStore->SaveSideBySide: no pictures folder (neither XDG_PICTURES_DIR nor HOME is "
        "set); the picture was not saved");
    return {};
  }
  std::error_code error;
  // The directory test comes first because create_directories returns false for a folder that
  // already exists, which would read as a failure here.
  if (!fs::is_directory(folder, error) && !fs::create_directories(folder, error)) {
    platform::Log::Error("GalleryStore->SaveSideBySide: can NOT create the pictures folder [" +
                         folder.string() + "]: " + error.message());
    return {};
  }
  std::unique_ptr<platform::Texture2D> combined = Combine(before, after);
  const fs::path path = folder / ("browsalon_customer" + std::to_string(level) + ".png");
  if (!combined || !WritePng(*combined, path.string(), "GalleryStore->SaveSideBySide")) return {};
  platform::Log::Info("GalleryStore: saved customer " + std::to_string(level) + " to " +
                      path.string());
  return path;
}

}  // namespace game
