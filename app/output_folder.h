// Checks, before a run starts, that a folder or file named on the command line can take the
// run's files.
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

// The same for a file the run writes at its end: `file` must not be a folder (or anything else
// but a regular file) and its folder (the working folder for a bare name) is prepared as above,
// e.g. "--record /x/run.rec: is a folder, not a file" or "--record /x/f/run.rec: its folder
// /x/f: exists and is not a folder". The file itself is neither created nor changed.
bool PrepareWritableFile(const std::filesystem::path& file, std::string_view option,
                         std::string& error);

}  // namespace app
