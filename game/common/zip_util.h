// Archive operations the game declares but does not use: Unzip and Zip do nothing,
// ZipDirectoryContents makes nothing and gives nullopt. They are kept so callers compile; a real
// implementation would need an archive library.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace game {

class ZipUtil {
 public:
  ZipUtil() = delete;
  static void Unzip(const std::filesystem::path&, const std::filesystem::path&) {}
  static void Zip(const std::filesystem::path&, const std::vector<std::filesystem::path>&) {}
  static std::optional<std::filesystem::path> ZipDirectoryContents(const std::filesystem::path&,
                                                                   const std::filesystem::path&) {
    return std::nullopt;
  }
};

}  // namespace game
