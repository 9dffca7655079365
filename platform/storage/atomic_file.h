// Whole-file reads and crash-safe whole-file writes.
//
// WriteFileAtomically writes `path`.tmp, flushes and fsyncs it, renames it over `path` and fsyncs
// the folder, creating missing parent folders first. A reader therefore sees either the old file
// or the new one, never a torn mix, even if the process dies mid-write (a stale .tmp may be left;
// readers ignore it and the next write replaces it). On failure the error is logged with the path
// and false returned; the old file is untouched.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Test hooks that simulate an interrupted write.
struct AtomicWriteFaults {
  // Write and sync the temp file, then stop without renaming, as if the process died there.
  // The call returns false and logs nothing.
  bool stopBeforeRename = false;
};

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         const AtomicWriteFaults* faults = nullptr);

// The bytes of a regular file; nullopt when it is missing or cannot be read (not logged: callers
// decide whether that is an error).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace platform
