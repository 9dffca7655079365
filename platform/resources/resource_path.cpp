/*
 * Keeps resource paths within the assets root in two stages. NormalizeResourcePath works on the
 * text alone, and IsInsideFolder asks the file system where a path really leads, which catches
 * symlinks the text cannot show.
 */
#include "platform/resources/resource_path.h"

#include <system_error>

namespace platform {

NormalizedResourcePath NormalizeResourcePath(std::string_view path) {
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos ||
      path.starts_with('/')) {
    return {ResourcePathProblem::LeavesRoot, {}};
  }
  std::string folded;
  size_t start = 0;
  // "a/./b//c" yields "a", ".", "b", "" and "c"; the second and fourth are dropped. After the last
  // segment start is size + 1, which ends the loop.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "..") return {ResourcePathProblem::LeavesRoot, {}};
    if (!segment.empty() && segment != ".") {
      if (!folded.empty()) folded += '/';
      folded += segment;
    }
    start = end + 1;
  }
  // "", ".", "a/" and the like name a folder, not a file.
  if (folded.empty() || path.ends_with('/')) return {ResourcePathProblem::NamesNoFile, {}};
  return {ResourcePathProblem::None, std::move(folded)};
}

bool IsInsideFolder(const std::filesystem::path& root, const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::path realRoot = std::filesystem::weakly_canonical(root, error);
  if (error) return false;
  const std::filesystem::path realFile = std::filesystem::weakly_canonical(file, error);
  if (error) return false;
  const std::filesystem::path relative = realFile.lexically_relative(realRoot);
  // For root /r, the file /r/a/b gives "a/b" and passes, /x/b gives "../x/b" and is refused, and
  // the root itself gives ".".
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace platform
