/*
 * Turns the argument list into an Options in two stages: each argument is read on its own, then
 * the rules between options are checked once the whole line is known. ParseCommandLine looks an
 * argument up in the flag and value tables, lets Apply store a value in its field, and hands the
 * set of options seen to CheckCombination. The first failure ends the parse with nullopt and one
 * message. The tables, Apply, Expected and the usage text are tied together only by the options'
 * spelling, so a new option has to be added to each of them that concerns it.
 */
#include "app/command_line.h"

#include <algorithm>
#include <set>
#include <span>
#include <string_view>

#include "app/whole_number.h"

namespace app {

const char* const kUsage =
    "usage: browsalon [--data-dir DIR] [--size WxH] [--lang L]\n"
    "       browsalon --headless --autoplay --levels N --out DIR [--size WxH] [--seed S]\n"
    "                 [--data-dir DIR] [--lang L] [--record FILE | --replay FILE]\n"
    "       browsalon --headless (--frames N [--no-render] | --render-test OUT.png)\n"
    "       browsalon --help | --version\n"
    "  (no option)            play in a window (F11 or Alt+Enter toggles fullscreen)\n"
    "  --headless             run without a window on the offscreen renderer\n"
    "  --autoplay             let the built-in player play the levels\n"
    "  --levels N             play N levels (N >= 1)\n"
    "  --out DIR              write the photos, screenshots and report.json into DIR\n"
    "  --size WxH             screen or window size in pixels, each 240..8192 (default 540x960);\n"
    "                         240x240 is the smallest screen the game can be played on\n"
    "  --seed S               seed of the run's random numbers, 0..4294967295 (default 1)\n"
    "  --data-dir DIR         keep the app's data and cache folders under DIR\n"
    "  --lang L               play in language L (en, fr, de or es) and keep it as the choice\n"
    "  --record FILE          record the pointer input of the run into FILE\n"
    "  --replay FILE          play the pointer input recorded in FILE\n"
    "  --frames N             run N frames (N >= 0) and exit\n"
    "  --render-test OUT.png  render the fixed test scene at 540x960 into OUT.png and exit\n"
    "  --no-render            run the frames without any GL context (logic only)\n"
    "  --help                 print this text and exit\n"
    "  --version              print the version and exit\n";

const char* const kVersion = BROWSALON_VERSION;

namespace {

constexpr std::string_view kFlags[] = {"--headless", "--no-render", "--autoplay"};
// An option listed here consumes the argument after it; one in kFlags does not. An argument found
// in neither table is refused as unknown.
constexpr std::string_view kValued[] = {"--frames", "--render-test", "--levels",   "--out",
                                        "--size",   "--seed",        "--data-dir", "--record",
                                        "--replay", "--lang"};
// The options that only an autoplay run takes.
constexpr std::string_view kAutoplayOnly[] = {"--levels", "--out", "--seed", "--record",
                                              "--replay"};

bool Contains(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Writes `out` only after both sides have parsed and are in range, so a refused size leaves the
// caller's value as it was. The limits are inclusive: 240x240 passes, 239x960 does not.
bool ParseSize(std::string_view text, ScreenSize& out) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  ScreenSize size;
  if (!ParseWhole(text.substr(0, x), size.width) || !ParseWhole(text.substr(x + 1), size.height)) {
    return false;
  }
  const auto inRange = [](int side) { return side >= kMinScreenSide && side <= kMaxScreenSide; };
  if (!inRange(size.width) || !inRange(size.height)) return false;
  out = size;
  return true;
}

static_assert(kMinScreenSide == 240 && kMaxScreenSide == 8192,
              "the usage and the --size message state these limits");

// What an option expects, for its message when the value is missing or bad.
std::string_view Expected(std::string_view option) {
  if (option == "--frames") return "a whole number of frames, 0 or more";
  if (option == "--render-test") return "the path of the PNG file to write";
  if (option == "--levels") return "a whole number of levels, 1 or more";
  if (option == "--out") return "the folder to write the run into";
  if (option == "--size") {
    return "WIDTHxHEIGHT in pixels, each 240..8192 (smaller screens are too small to play)";
  }
  if (option == "--seed") return "a whole number 0..4294967295";
  if (option == "--data-dir") return "the folder for the app's data";
  if (option == "--record") return "the file to record the pointer input into";
  if (option == "--lang") return "a language code: en, fr, de or es";
  // Reached for --replay, but also for an option without a line of its own above, which would then
  // be described wrongly.
  return "the recording file to replay";
}

// A null `value` means the line ended after the option. For "--levels 0" the message reads
// "--levels needs a whole number of levels, 1 or more; got '0'".
std::string BadValue(std::string_view option, const std::string* value) {
  std::string message = std::string(option) + " needs " + std::string(Expected(option)) + "; got ";
  return message + (value == nullptr ? std::string("nothing") : "'" + *value + "'");
}

// Stores the value into the field of `options` that `option` names; false when it is bad.
bool Apply(std::string_view option, const std::string& value, Options& options) {
  // The range test reads the field ParseWhole has just filled, so the parse must come first. A
  // number out of range stays in the field, which does no harm because the caller drops the whole
  // Options on false.
  if (option == "--frames") return ParseWhole(value, options.frames) && options.frames >= 0;
  if (option == "--levels") return ParseWhole(value, options.levels) && options.levels >= 1;
  if (option == "--size") {
    options.sizeGiven = ParseSize(value, options.size);
    return options.sizeGiven;
  }
  if (option == "--seed") return ParseWhole(value, options.seed);
  if (option == "--lang") {
    if (value != "en" && value != "fr" && value != "de" && value != "es") return false;
    options.language = value;
    return true;
  }
  // What is left are the options that take a path. It is stored as given; whether it can be opened
  // or written is not looked at here.
  std::string* path = option == "--render-test" ? &options.renderTestPath
                      : option == "--out"       ? &options.outDir
                      : option == "--data-dir"  ? &options.dataDir
                      : option == "--record"    ? &options.recordPath
                                                : &options.replayPath;
  *path = value;
  return true;
}

// The rules between options, once each one has been read on its own. Empty when they hold.
std::string CheckCombination(const Options& options,
                             const std::set<std::string, std::less<>>& seen) {
  // Asks what was typed instead of comparing fields with their defaults, since the two can be
  // equal: "--frames 0" and "--seed 1" leave the fields as they would be without the option.
  const auto given = [&seen](std::string_view option) { return seen.contains(option); };
  if (given("--record") && given("--replay")) return "--record and --replay exclude each other";
  if (!options.autoplay) {
    // Goes through the table's order, not the command line's: "--seed 3 --out d" without
    // --autoplay is refused naming --out.
    for (std::string_view option : kAutoplayOnly) {
      if (given(option)) return std::string(option) + " needs --autoplay";
    }
  }
  const bool renderTest = given("--render-test");
  // An autoplay run is settled completely in this block, so the rules below it concern only the
  // window and the other headless modes.
  if (options.autoplay) {
    if (!options.headless) return "--autoplay needs --headless";
    if (!given("--levels")) return "--autoplay needs --levels N";
    if (!given("--out")) return "--autoplay needs --out DIR";
    if (given("--frames") || renderTest || options.noRender) {
      return "--autoplay goes without --frames, --render-test and --no-render";
    }
    return {};
  }
  if (renderTest && !options.headless) return "--render-test needs --headless";
  if (renderTest && (given("--frames") || options.noRender)) {
    return "--render-test goes without --frames and --no-render";
  }
  if (options.noRender && !options.headless) return "--no-render needs --headless";
  if (options.headless && !given("--frames") && !renderTest) {
    return "--headless needs --frames N or --render-test OUT.png, or --autoplay with --levels N "
           "and --out DIR";
  }
  // Here a headless run has exactly one of --frames and --render-test, because both together and
  // neither were refused above. That is why the message needs to choose between two names only.
  if (options.headless) {
    for (std::string_view option : {"--size", "--data-dir", "--lang"}) {
      if (given(option)) {
        return std::string(option) + " goes with --autoplay or the window, not with " +
               (renderTest ? "--render-test" : "--frames");
      }
    }
  }
  return {};
}

}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options options;
  // Searched for before anything is validated, so "--bogus --help" still succeeds, with the other
  // fields at their defaults.
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    options.help = true;
    return options;
  }
  if (std::find(args.begin(), args.end(), "--version") != args.end()) {
    options.version = true;
    return options;
  }
  // The transparent comparator std::less<> lets CheckCombination look up a string_view without
  // building a string.
  std::set<std::string, std::less<>> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool flag = Contains(kFlags, arg);
    if (!flag && !Contains(kValued, arg)) {
      error = "unknown argument '" + arg + "'";
      return std::nullopt;
    }
    // insert reports false when the name is already in the set. Only option names get here, as
    // values are stepped over below, so two options may share the same value.
    if (!seen.insert(arg).second) {
      error = arg + " is given twice";
      return std::nullopt;
    }
    if (flag) {
      if (arg == "--headless") options.headless = true;
      if (arg == "--no-render") options.noRender = true;
      if (arg == "--autoplay") options.autoplay = true;
      continue;
    }
    // A value that is empty or looks like the next option means the value was left out.
    const bool missing =
        i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0;
    // Kept even when the value counts as missing, so that "--out --seed" can report that it got
    // '--seed'.
    const std::string* value = i + 1 < args.size() ? &args[i + 1] : nullptr;
    // `missing` is true whenever `value` is null, and testing it first keeps the null pointer from
    // being dereferenced.
    if (missing || !Apply(arg, *value, options)) {
      error = BadValue(arg, value);
      return std::nullopt;
    }
    // Steps over the value just used; otherwise the 3 of "--levels 3" would be looked up as an
    // option and refused.
    ++i;
  }
  // Also empties `error` when the rules hold, whatever the caller had left in it.
  error = CheckCombination(options, seen);
  if (!error.empty()) return std::nullopt;
  return options;
}

}  // namespace app
