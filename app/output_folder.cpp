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

}  // namespace

bool PrepareWritableFolder(const std::filesystem::path& dir, std::string_view option,
                           std::string& error) {
  if (dir.empty()) {
    error = std::string(option) + ": no folder given";
    return false;
  }
  std::error_code status;
  // is_directory follows symbolic links, so a link to a folder is a folder here.
  if (std::filesystem::exists(dir, status) && !std::filesystem::is_directory(dir, status)) {
    error = Describe(option, dir, "exists and is not a folder");
    return false;
  }
  std::error_code created;
  std::filesystem::create_directories(dir, created);
  if (created) {
    error = Describe(option, dir, "cannot create the folder (" + created.message() + ")");
    return false;
  }
  // Permission bits alone do not tell (root, read-only mounts, ACLs): only a write does.
  const std::filesystem::path probe =
      dir / (".browsalon-write-probe-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Describe(option, dir,
                     std::string("the folder is not writable (") + std::strerror(errno) + ")");
    return false;
  }
  const bool wrote = ::write(fd, "ok", 2) == 2;
  const int writeErrno = errno;
  ::close(fd);
  if (::unlink(probe.c_str()) != 0) {
    error = Describe(option, dir,
                     "cannot remove the probe file " + probe.filename().string() + " (" +
                         std::strerror(errno) + ")");
    return false;
  }
  if (!wrote) {
    error = Describe(option, dir,
                     std::string("the folder is not writable (") + std::strerror(writeErrno) + ")");
    return false;
  }
  return true;
}

}  // namespace app
