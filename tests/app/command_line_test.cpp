/*
 * Feeds argument vectors to `ParseCommandLine` and checks what comes back: an `Options` value for
 * an accepted line, or an empty optional plus a reason in `error` for a refused one. The tests are
 * mostly tables, where a loop gives each row a fresh `error`, parses it and compares. Refusal rows
 * look for a part of the message, so wording around that part may change freely. The tables pin
 * value ranges, the options that need or exclude one another, and the defaults. The usage text is
 * searched as well, so that options stay documented there.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(CommandLine, AcceptsHeadlessFramesAndRefusesTheRestWithAReason) {
  // `frames` is compared only when parsing succeeds, and `errorPart` only when it fails, so the
  // unused one of the two is filled with 0 or "".
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int frames;
    const char* errorPart;
  };
  // The rows swap the order of --headless and --frames to show that it has no meaning. A missing
  // value, a negative one and one with trailing text ("12x") all end in the same "whole number"
  // message, so a number that is only partly readable is not accepted.
  const Case cases[] = {
      {{"--headless", "--frames", "10"}, true, 10, ""},
      {{"--frames", "0", "--headless"}, true, 0, ""},
      {{}, true, 0, ""},
      {{"--headless"}, false, 0, "--frames"},
      {{"--headless", "--frames"}, false, 0, "whole number"},
      {{"--headless", "--frames", "-1"}, false, 0, "whole number"},
      {{"--headless", "--frames", "12x"}, false, 0, "whole number"},
      {{"--bogus"}, false, 0, "unknown argument '--bogus'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    // Declared inside the loop so that the message of an earlier row cannot satisfy the search for
    // this one.
    std::string error;
    std::optional<Options> options = ParseCommandLine(c.args, error);
    EXPECT_EQ(options.has_value(), c.ok);
    if (options) {
      EXPECT_EQ(options->frames, c.frames);
    } else {
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
  }
}

// Help and version are honoured even when the rest of the line would be refused: "--bogus" is
// unknown and "--size" lacks its value, yet both lines parse. When both are asked for, help wins
// and `version` stays false, although --version stands first in that row.
TEST(CommandLine, HelpAndVersionComeBeforeEveryOtherArgument) {
  struct Case {
    std::vector<std::string> args;
    bool help;
    bool version;
  };
  const Case cases[] = {
      {{"--help"}, true, false},
      {{"--version"}, false, true},
      {{"--headless", "--help"}, true, false},
      {{"--bogus", "--version"}, false, true},
      {{"--version", "--help"}, true, false},
      {{"--size", "--help"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::string error;
    std::optional<Options> options = ParseCommandLine(c.args, error);
    // ASSERT rather than EXPECT, because the next lines dereference `options`. A failure here ends
    // the whole test, so the rows after it do not run.
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->help, c.help);
    EXPECT_EQ(options->version, c.version);
  }
  std::string error;
  // There is no short form: "-h" is refused like any other unknown argument.
  EXPECT_FALSE(ParseCommandLine({"-h"}, error));
  EXPECT_NE(std::string(kUsage).find("--version"), std::string::npos);
}

TEST(CommandLineTest, AcceptsTheRunModes) {
  std::string error;
  auto frames = ParseCommandLine({"--headless", "--frames", "3"}, error);
  ASSERT_TRUE(frames);
  EXPECT_EQ(frames->frames, 3);
  EXPECT_FALSE(frames->noRender);
  // Zero frames is a valid count, so --frames 0 still satisfies the need of --headless for a run
  // mode, and --no-render may be added to it.
  auto logicOnly = ParseCommandLine({"--headless", "--frames", "0", "--no-render"}, error);
  ASSERT_TRUE(logicOnly);
  EXPECT_TRUE(logicOnly->noRender);
  auto render = ParseCommandLine({"--headless", "--render-test", "out.png"}, error);
  ASSERT_TRUE(render);
  EXPECT_EQ(render->renderTestPath, "out.png");
  // An empty argument list is accepted too; no option is required as long as --headless is absent.
  EXPECT_TRUE(ParseCommandLine({}, error));
}

TEST(CommandLineTest, RefusesBadCombinationsWithAReason) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // In the third row "--frames" follows --render-test directly. It is not swallowed as a file
  // name: an option in the place of a value counts as a missing value, so the message is about the
  // path.
  const Case cases[] = {
      {{"--render-test", "out.png"}, "--render-test needs --headless"},
      {{"--headless", "--render-test"}, "--render-test needs the path"},
      {{"--headless", "--render-test", "--frames"}, "--render-test needs the path"},
      {{"--headless", "--render-test", "a.png", "--frames", "2"}, "without --frames"},
      {{"--headless"}, "--headless needs --frames N or --render-test"},
      {{"--no-render"}, "--no-render needs --headless"},
      {{"--headless", "--frames", "-1"}, "--frames needs a whole number"},
      {{"--window"}, "unknown argument '--window'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.args, error));
    // `c.error` is a fragment, so the match may sit anywhere in the message.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  EXPECT_NE(std::string(kUsage).find("--render-test OUT.png"), std::string::npos);
}

// An autoplay run's command line with `extra` after the required options.
std::vector<std::string> Autoplay(std::initializer_list<std::string> extra = {}) {
  // --levels and --out are already in the list. A caller that passes "--levels" again therefore
  // builds a duplicate, which the refusal table uses on purpose to get "--levels is given twice".
  std::vector<std::string> args = {"--headless", "--autoplay", "--levels", "2", "--out", "out"};
  // `extra` goes at the very end, so Autoplay({"--lang"}) yields an option with nothing after it,
  // the case of a missing last value.
  args.insert(args.end(), extra);
  return args;
}

TEST(CommandLine, ReadsAutoplayRunsAndWindowOptions) {
  // The expected values start from a default-constructed `Options` and set only what the arguments
  // change. Comparing against them also shows that parsing leaves the other compared fields at
  // their defaults.
  Options twoLevels;
  twoLevels.headless = twoLevels.autoplay = true;
  twoLevels.levels = 2;
  twoLevels.outDir = "out";

  Options everything = twoLevels;
  // Both ends of the allowed 240..8192 range in one size; the refusal table tries 239 and 8193,
  // one step outside. The seed below is likewise the largest accepted, and 4294967296 is refused.
  everything.size = {240, 8192};
  // Kept apart from `size`, which holds 540x960 even without --size, so the size alone cannot tell
  // a given value from the default.
  everything.sizeGiven = true;
  everything.seed = 4294967295u;
  everything.dataDir = "data";
  everything.recordPath = "run.rec";

  Options replay = twoLevels;
  // Zero is a seed like any other and must not fall back to the default of 1.
  replay.seed = 0;
  replay.replayPath = "run.rec";

  Options window;
  window.size = {720, 1280};
  window.sizeGiven = true;
  window.dataDir = "data";

  Options french = twoLevels;
  french.language = "fr";
  Options spanishWindow;
  spanishWindow.language = "es";

  struct Case {
    std::vector<std::string> args;
    Options expected;
  };
  // The replay row lists its options in a different order from Autoplay(), with --headless last,
  // so checks between options cannot depend on what was read before.
  const Case cases[] = {
      {Autoplay(), twoLevels},
      {Autoplay({"--size", "240x8192", "--seed", "4294967295", "--data-dir", "data", "--record",
                 "run.rec"}),
       everything},
      {{"--replay", "run.rec", "--out", "out", "--seed", "0", "--levels", "2", "--autoplay",
        "--headless"},
       replay},
      {{"--size", "720x1280", "--data-dir", "data"}, window},
      {Autoplay({"--lang", "fr"}), french},
      {{"--lang", "es"}, spanishWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::string error;
    std::optional<Options> options = ParseCommandLine(c.args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(*options == c.expected);
    // Size and seed are already part of the comparison above; checking them singly makes a failure
    // name the field that differs.
    EXPECT_EQ(options->size, c.expected.size);
    EXPECT_EQ(options->seed, c.expected.seed);
  }
  // The defaults an autoplay run gets without --size and --seed.
  std::string error;
  std::optional<Options> defaults = ParseCommandLine(Autoplay(), error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->size, (ScreenSize{540, 960}));
  EXPECT_EQ(defaults->seed, 1u);
  EXPECT_TRUE(defaults->dataDir.empty());
}

TEST(CommandLine, RefusesBadAutoplayOptionsNamingTheOptionAndTheValue) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Full messages are given once per kind of error, and the following rows check only the quoted
  // value, such as "got '2.5'". Numbers are read strictly: a sign as in "+1", a fraction or a
  // value too large for the type is refused, never clamped. Language codes are case-sensitive, so
  // "FR" fails where "fr" passes.
  const Case cases[] = {
      // Values.
      {{"--headless", "--autoplay", "--levels", "0", "--out", "o"},
       "--levels needs a whole number of levels, 1 or more; got '0'"},
      {{"--headless", "--autoplay", "--levels", "-3", "--out", "o"},
       "--levels needs a whole number of levels, 1 or more; got '-3'"},
      {{"--headless", "--autoplay", "--levels", "2.5", "--out", "o"}, "got '2.5'"},
      {{"--headless", "--autoplay", "--levels", "99999999999", "--out", "o"}, "got '99999999999'"},
      {{"--headless", "--autoplay", "--levels", "1", "--out", "--seed", "3"},
       "--out needs the folder to write the run into; got '--seed'"},
      {{"--headless", "--autoplay", "--levels", "1", "--out"},
       "--out needs the folder to write the run into; got nothing"},
      {{"--headless", "--autoplay", "--levels", "1", "--out", ""}, "--out needs the folder"},
      {Autoplay({"--size", "239x960"}),
       "--size needs WIDTHxHEIGHT in pixels, each 240..8192 (smaller screens are too small to "
       "play); got '239x960'"},
      {Autoplay({"--size", "64x64"}), "each 240..8192 (smaller screens are too small to play)"},
      {Autoplay({"--size", "540x8193"}), "got '540x8193'"},
      {Autoplay({"--size", "540*960"}), "got '540*960'"},
      {Autoplay({"--size", "540x"}), "got '540x'"},
      {Autoplay({"--size", "540x960x2"}), "got '540x960x2'"},
      {Autoplay({"--seed", "4294967296"}),
       "--seed needs a whole number 0..4294967295; got '4294967296'"},
      {Autoplay({"--seed", "-1"}), "got '-1'"},
      {Autoplay({"--lang", "it"}), "--lang needs a language code: en, fr, de or es; got 'it'"},
      {Autoplay({"--lang", "FR"}), "got 'FR'"},
      {Autoplay({"--lang"}), "--lang needs a language code"},
      {{"--headless", "--frames", "1", "--lang", "fr"},
       "--lang goes with --autoplay or the window"},
      {Autoplay({"--seed", "+1"}), "got '+1'"},
      {Autoplay({"--record", "--replay", "x"}), "--record needs the file to record"},
      // Combinations.
      {Autoplay({"--record", "a", "--replay", "b"}), "--record and --replay exclude each other"},
      {{"--autoplay", "--levels", "1", "--out", "o"}, "--autoplay needs --headless"},
      {{"--headless", "--autoplay", "--out", "o"}, "--autoplay needs --levels N"},
      {{"--headless", "--autoplay", "--levels", "1"}, "--autoplay needs --out DIR"},
      {Autoplay({"--frames", "3"}), "--autoplay goes without --frames"},
      {Autoplay({"--no-render"}), "--autoplay goes without"},
      {Autoplay({"--levels", "3"}), "--levels is given twice"},
      {{"--headless", "--frames", "1", "--record", "r"}, "--record needs --autoplay"},
      {{"--headless", "--frames", "1", "--replay", "r"}, "--replay needs --autoplay"},
      {{"--levels", "2"}, "--levels needs --autoplay"},
      {{"--seed", "5"}, "--seed needs --autoplay"},
      {{"--headless", "--frames", "2", "--size", "540x960"},
       "--size goes with --autoplay or the window, not with --frames"},
      {{"--headless", "--render-test", "a.png", "--data-dir", "d"},
       "--data-dir goes with --autoplay or the window, not with --render-test"},
  };
  for (const Case& c : cases) {
    // The trace prints the whole argument list, since many rows begin with the same options and
    // the first one would not identify the row.
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.args, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // The usage text has to show the two options as alternatives, in line with the refusal of both
  // together.
  EXPECT_NE(std::string(kUsage).find("--record FILE | --replay FILE"), std::string::npos);
}

}  // namespace
}  // namespace app
