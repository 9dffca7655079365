// Rules for resource paths: relative, '/'-separated, without extension, inside the assets folder.
//
// Refused: an absolute path, a ".." segment anywhere (even one that would stay inside), a
// backslash, a NUL byte. "." segments and doubled slashes are folded away. A path whose file,
// after following symlinks, lies outside the assets folder is refused as well.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class ResourcePathProblem { None, NamesNoFile, LeavesRoot };

struct NormalizedResourcePath {
  ResourcePathProblem problem = ResourcePathProblem::None;
  // The folded path ("a/./b//c" -> "a/b/c") when there is no problem.
  std::string path;
};

NormalizedResourcePath NormalizeResourcePath(std::string_view path);

// Whether `file`, with every symlink resolved, lies inside `root` (resolved too).
bool IsInsideFolder(const std::filesystem::path& root, const std::filesystem::path& file);

}  // namespace platform
