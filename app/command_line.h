// The executable's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  int frames = 0;
  // Run without any GL context (logic only); otherwise a run that cannot get one fails.
  bool noRender = false;
  // Render the fixed test scene and write it to this PNG file (headless only).
  std::string renderTestPath;
};

// Parses argv[1..]; an unknown argument or a bad value gives nullopt and an error in `error`.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace app
