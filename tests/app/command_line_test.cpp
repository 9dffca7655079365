#include "app/command_line.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(CommandLine, AcceptsHeadlessFramesAndRefusesTheRestWithAReason) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int frames;
    const char* errorPart;
  };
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

TEST(CommandLineTest, AcceptsTheRunModes) {
  std::string error;
  auto frames = ParseCommandLine({"--headless", "--frames", "3"}, error);
  ASSERT_TRUE(frames);
  EXPECT_EQ(frames->frames, 3);
  EXPECT_FALSE(frames->noRender);
  auto logicOnly = ParseCommandLine({"--headless", "--frames", "0", "--no-render"}, error);
  ASSERT_TRUE(logicOnly);
  EXPECT_TRUE(logicOnly->noRender);
  auto render = ParseCommandLine({"--headless", "--render-test", "out.png"}, error);
  ASSERT_TRUE(render);
  EXPECT_EQ(render->renderTestPath, "out.png");
  EXPECT_TRUE(ParseCommandLine({}, error));
}

TEST(CommandLineTest, RefusesBadCombinationsWithAReason) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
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
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  EXPECT_NE(std::string(kUsage).find("--render-test OUT.png"), std::string::npos);
}

}  // namespace
}  // namespace app
