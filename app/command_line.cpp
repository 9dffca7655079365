#include "app/command_line.h"

#include <charconv>

namespace app {

const char* const kUsage =
    "usage: browsalon [--headless (--frames N | --render-test OUT.png) [--no-render]]\n"
    "  --headless             run without a window on the offscreen renderer\n"
    "  --frames N             run N frames (N >= 0) and exit\n"
    "  --render-test OUT.png  render the fixed test scene at 540x960 into OUT.png and exit\n"
    "  --no-render            run the frames without any GL context (logic only)\n";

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
    } else if (arg == "--render-test") {
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
        error = "--render-test needs the path of the PNG file to write";
        return std::nullopt;
      }
      options.renderTestPath = args[++i];
    } else if (arg == "--no-render") {
      options.noRender = true;
    } else {
      error = "unknown argument '" + arg + "'";
      return std::nullopt;
    }
  }
  const bool renderTest = !options.renderTestPath.empty();
  if (renderTest && !options.headless) {
    error = "--render-test needs --headless";
    return std::nullopt;
  }
  if (renderTest && (framesGiven || options.noRender)) {
    error = "--render-test goes without --frames and --no-render";
    return std::nullopt;
  }
  if (options.noRender && !options.headless) {
    error = "--no-render needs --headless";
    return std::nullopt;
  }
  if (options.headless && !framesGiven && !renderTest) {
    error = "--headless needs --frames N or --render-test OUT.png";
    return std::nullopt;
  }
  return options;
}

}  // namespace app
