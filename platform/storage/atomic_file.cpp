#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace platform {
namespace {

bool Fail(const std::filesystem::path& path, std::string_view step, int error) {
  Log::Error(Format("WriteFileAtomically: can NOT write [{0}]: {1} failed: {2}", path.string(),
                    step, std::strerror(error)));
  return false;
}

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         const AtomicWriteFaults* faults) {
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Fail(path, "creating the folder", error.value());
  }
  std::filesystem::path temp = path;
  temp += ".tmp";

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(path, "opening the temp file", errno);
  if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(path, "writing the temp file", error);
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return Fail(path, "closing the temp file", error);
  }
  if (faults != nullptr && faults->stopBeforeRename) return false;

  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return Fail(path, "renaming the temp file", error);
  }
  // Make the rename itself durable. Some file systems refuse fsync on folders; the data is
  // already safe in the file then, so that is not a failure.
  const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
#ifdef __EMSCRIPTEN__
  // In the browser the files live in memory over IndexedDB: hand every finished write to the
  // page, which copies the changes to IndexedDB so that a closed tab loses nothing.
  EM_ASM({
    if (Module.browsalonPersist) Module.browsalonPersist();
  });
#endif
  return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace platform
