#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"

namespace {

int RunHeadless(const app::Options& options) {
  platform::HeadlessHost host;
  host.Engine().Scenes().Register("empty", [] {});
  if (!host.LoadScene("empty")) return 1;
  host.Step(options.frames);
  platform::Log::Info("browsalon: ran " + std::to_string(options.frames) + " frames headless");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<app::Options> options = app::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "browsalon: %s\n%s", error.c_str(), app::kUsage);
    return 2;
  }
  if (options->headless) return RunHeadless(*options);
  std::fprintf(stderr, "browsalon: the windowed game is not available in this build yet\n%s",
               app::kUsage);
  return 2;
}
