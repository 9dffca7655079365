/*
 * Keeps photos as PNG files in one folder, with a single function turning names into full paths
 * for saving, deleting and loading. That function refuses names that are not plain file names by
 * returning an empty path, which saving and deleting take as a reason to do nothing. Loading runs
 * as a routine that waits for a file request and hands the texture to a callback.
 */
#include "game/capture/texture_asset_utils.h"

#include <filesystem>
#include <utility>

#include "game/capture/velt_shot.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/render/texture_request.h"
#include "platform/routines/wait.h"

namespace game {

namespace fs = std::filesystem;

std::string TextureAssetUtils::GetSaveFoodDesignFullPath(const std::string& path) {
  if (path.empty()) return {};
  if (!IsPlainFileName(path)) {
    platform::Log::Error("TextureAssetUtils: [" + path + "] is not a plain file name");
    return {};
  }
  return (platform::App::PersistentDataPath() / KORVAL_PATH / path).string();
}

void TextureAssetUtils::SavePhoto(const platform::Texture2D& texture, const std::string& fileName) {
  const std::string path = GetSaveFoodDesignFullPath(fileName + ".png");
  if (path.empty()) return;
  // The error_code overloads do not throw on a file system error; a folder that could not be made
  // shows up as the logged failure of WritePng.
  std::error_code error;
  const fs::path folder = platform::App::PersistentDataPath() / KORVAL_PATH;
  if (!fs::is_directory(folder, error)) fs::create_directories(folder, error);
  WritePng(texture, path, "TextureAssetUtils->SavePhoto");
}

void TextureAssetUtils::DeletePhoto(const std::string& fileName) {
  // No extension is added here: the photo saved as "a" is deleted with "a.png".
  const std::string path = GetSaveFoodDesignFullPath(fileName);
  std::error_code error;
  if (!path.empty() && fs::exists(path, error)) fs::remove(path, error);
}

std::string TextureAssetUtils::GetTexturePath(const std::string& fileName) {
  return GetSaveFoodDesignFullPath(fileName + ".png");
}

// Both parameters are taken by value because the routine goes on after its caller has returned;
// references could dangle by then.
platform::Routine TextureAssetUtils::LoadTextrue(
    std::string fileName, std::function<void(std::unique_ptr<platform::Texture2D>)> callback) {
  const std::string address = "file://" + GetSaveFoodDesignFullPath(fileName + ".png");
  std::unique_ptr<platform::TextureRequest> request = platform::TextureRequest::GetTexture(address);
  request->SendWebRequest();
  // The wait's condition holds a plain pointer; the request stays owned by the routine until the
  // reset at the end, so it outlives the wait.
  platform::TextureRequest* pending = request.get();
  platform::Wait loaded = platform::WaitUntil([pending] { return pending->IsDone(); });
  co_await std::move(loaded);
  co_await platform::WaitForEndOfFrame();
  if (request && request->Error().empty()) {
    std::unique_ptr<platform::Texture2D> texture = request->TakeTexture();
    if (texture && callback) callback(std::move(texture));
  }
  co_await platform::WaitForEndOfFrame();
  request->Dispose();
  request.reset();
}

}  // namespace game
