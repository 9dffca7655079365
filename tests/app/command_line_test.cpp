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

}  // namespace
}  // namespace app
