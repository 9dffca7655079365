/*
 * Finds out whether a path can take files by trying it, and words any refusal for the command
 * line. Both public checks rest on one folder test that returns its reason as text, with an empty
 * string for success. The folder may be created along the way, and stays even if a later step
 * fails.
 */
#include "app/output_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace app {

namespace {

std::string Describe(std::string_view option, const std::filesystem::path& dir,
                     std::string_view problem) {
  return std::string(option) + " " + dir.string() + ": " + std::string(problem);
}

// Why `dir` cannot take files, or "" when it can (it is then created).
std::string FolderProblem(const std::filesystem::path& dir) {
  // The error_code overloads report failures without throwing. If the path cannot be examined,
  // exists gives false, and create_directories below is left to report the cause.
  std::error_code status;
  // is_directory follows symbolic links, so a link to a folder is a folder here.
  if (std::filesystem::exists(dir, status) && !std::filesystem::is_directory(dir, status)) {
    return "exists and is not a folder";
  }
  std::error_code created;
  std::filesystem::create_directories(dir, created);
  // Only the error code tells: create_directories also returns false for a folder that already
  // exists, which is no failure.
  if (created) return "cannot create the folder (" + created.message() + ")";
  // Permission bits alone do not tell (root, read-only mounts, ACLs): only a write does.
  const std::filesystem::path probe =
      dir / (".browsalon-write-probe-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return std::string("the folder is not writable (") + std::strerror(errno) + ")";
  const bool wrote = ::write(fd, "ok", 2) == 2;
  // Saved at once, because close and unlink may overwrite errno before the message is built.
  const int writeErrno = errno;
  ::close(fd);
  // Runs even after a failed write, so that the probe does not stay behind.
  if (::unlink(probe.c_str()) != 0) {
    return "cannot remove the probe file " + probe.filename().string() + " (" +
           std::strerror(errno) + ")";
  }
  if (!wrote) return std::string("the folder is not writable (") + std::strerror(writeErrno) + ")";
  return {};
}

}  // namespace

bool PrepareWritableFolder(const std::filesystem::path& dir, std::string_view option,
                           std::string& error) {
  if (dir.empty()) {
    error = std::string(option) + ": no folder given";
    return false;
  }
  const std::string problem = FolderProblem(dir);
  if (!problem.empty()) {
    error = Describe(option, dir, problem);
    return false;
  }
  return true;
}

bool PrepareWritableFile(const std::filesystem::path& file, std::string_view option,
                         std::string& error) {
  if (file.empty()) {
    error = std::string(option) + ": no file given";
    return false;
  }
  std::error_code status;
  if (std::filesystem::is_directory(file, status)) {
    error = Describe(option, file, "is a folder, not a file");
    return false;
  }
  // A path that does not exist yet passes both checks; a device or a pipe stops here.
  if (std::filesystem::exists(file, status) && !std::filesystem::is_regular_file(file, status)) {
    error = Describe(option, file, "exists and is not a regular file");
    return false;
  }
  // A bare "run.rec" has no parent path, and an empty path would not name the working folder.
  const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
  const std::string problem = FolderProblem(dir);
  if (!problem.empty()) {
    error = Describe(option, file, "its folder " + dir.string() + ": " + problem);
    return false;
  }
  return true;
}

}  // namespace app
