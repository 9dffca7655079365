// The executable's command line.
//
//   browsalon [--data-dir DIR] [--size WxH] [--lang L]          play in a window
//   browsalon --headless --autoplay --levels N --out DIR [--size WxH] [--seed S] [--data-dir DIR]
//             [--lang L] [--record FILE | --replay FILE]        let the autoplayer play N levels
//   browsalon --headless --frames N [--no-render]               run N frames of an empty scene
//   browsalon --headless --render-test OUT.png                  render the fixed test scene
//   browsalon --help | --version                                print the usage or the version
//
// Every option may be given once. An option's value is missing when it is absent, empty or looks
// like another option ("--out --seed"); every refusal names the option and what was given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScreenSize {
  int width = 540;
  int height = 960;
  bool operator==(const ScreenSize&) const = default;
};

struct Options {
  // --help or --version anywhere on the line: print the usage or the version and exit 0; every
  // other argument is ignored then (--help wins when both are given).
  bool help = false;
  bool version = false;

  bool headless = false;
  int frames = 0;
  // Run without any GL context (logic only); otherwise a run that cannot get one fails.
  bool noRender = false;
  // Render the fixed test scene and write it to this PNG file (headless only).
  std::string renderTestPath;

  // Let the built-in autoplayer play `levels` levels (headless only) and write the run's photos,
  // screenshots and report into `outDir`.
  bool autoplay = false;
  int levels = 0;
  std::string outDir;
  // The screen (headless autoplay) or the window size; sizeGiven says whether --size was given.
  ScreenSize size;
  bool sizeGiven = false;
  uint32_t seed = 1;
  // The root of the app's data and cache folders; empty keeps the app's own data folder.
  std::string dataDir;
  // The language to play in and keep as the player's choice: "en", "fr", "de" or "es"; empty
  // keeps the stored choice.
  std::string language;
  // Record the autoplayer's pointer input into this file, or replay it from this file instead of
  // letting the autoplayer choose. At most one of them is set.
  std::string recordPath;
  std::string replayPath;

  bool operator==(const Options&) const = default;
};

// Parses argv[1..]; an unknown argument or a bad value gives nullopt and an error in `error`.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// The limits --size accepts for each side, in pixels. Below the minimum the HUD's texts and
// buttons are too small to read and hit, so such a screen is refused before anything starts (and
// the window cannot be resized below it).
inline constexpr int kMinScreenSide = 240;
inline constexpr int kMaxScreenSide = 8192;

extern const char* const kUsage;
// The project's version, "MAJOR.MINOR.PATCH", from the CMake project.
extern const char* const kVersion;

}  // namespace app
