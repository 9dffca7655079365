#include "app/command_line.h"

#include <charconv>

namespace app {

const char* const kUsage =
    "usage: browsalon [--headless --frames N]\n"
    "  --headless    run without a window on the offscreen renderer\n"
    "  --frames N    run N frames (N >= 0) and exit\n";

namespace {
bool ParseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options options;
  bool framesGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      if (i + 1 >= args.size() || !ParseInt(args[i + 1], options.frames) || options.frames < 0) {
        error = "--frames needs a whole number of frames, 0 or more";
        return std::nullopt;
      }
      framesGiven = true;
      ++i;
    } else {
      error = "unknown argument '" + arg + "'";
      return std::nullopt;
    }
  }
  if (options.headless && !framesGiven) {
    error = "--headless needs --frames N";
    return std::nullopt;
  }
  return options;
}

}  // namespace app
