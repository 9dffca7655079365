// Checks, before a run starts, that a folder named on the command line can take the run's files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// Creates `dir` (and its missing parents), then proves it writable by creating and removing a
// probe file in it. True when the folder is ready. Otherwise false, with `error` naming the
// option, the folder and the reason, e.g. "--out /x/y: cannot create the folder (Permission
// denied)", "--out /x/y: the folder is not writable (Read-only file system)" or
// "--out /x/y: exists and is not a folder". Nothing is logged; the caller reports `error`.
bool PrepareWritableFolder(const std::filesystem::path& dir, std::string_view option,
                           std::string& error);

}  // namespace app
