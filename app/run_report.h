// The report of an autoplay run, written as DIR/report.json when the run ends:
//
//   {"levels": [{"level": 1, "steps": [{"step": "Start", "frame": 1}, ...],
//                "photos": ["before_1.png", ...], "screenshots": [...],
//                "warnings": 0, "errors": 0, "finished": true}, ...],
//    "warnings": 0, "errors": 0, "finished": true, "seed": 1, "size": [540, 960]}
//
// Per level: the stored level number it played, each announced step with the frame it was
// announced on, the files written, the warnings and errors logged while it played, and whether it
// reached its end. The run's counts also take in what was logged outside any level; the run is
// finished when every level it set out to play was played to its end.
//
// More fields: SetLevelField and SetRunField add a key after the ones above, in the order the
// keys are first set, without a change here (a level's score, the run's memory, say).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace app {

struct StepRecord {
  std::string step;
  int64_t frame = 0;
};

struct LevelReport {
  int level = 0;
  std::vector<StepRecord> steps;
  std::vector<std::string> photos;
  std::vector<std::string> screenshots;
  int warnings = 0;
  int errors = 0;
  bool finished = false;
  // The fields set with RunReport::SetLevelField, in the order first set.
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
};

class RunReport {
 public:
  static constexpr std::string_view kFileName = "report.json";

  RunReport(uint32_t seed, int width, int height, int levelsPlanned);

  // Opens the entry of the next level played; the calls below go to it until the next one.
  LevelReport& BeginLevel(int level);
  // The entry of the level begun last; nullptr before the first BeginLevel.
  LevelReport* CurrentLevel() { return levels_.empty() ? nullptr : &levels_.back(); }

  // These go to the level begun last; before the first BeginLevel they log an error and change
  // nothing.
  void AddStep(std::string_view step, int64_t frame);
  void AddPhoto(std::string fileName);
  void AddScreenshot(std::string fileName);
  // Marks the level played to its end; from here on CountLog counts to the run alone.
  void FinishLevel();
  // Sets `key` of the level begun last (as AddStep) or of the run to `value`; setting a key again
  // replaces its value in place. A key the report writes itself (see above) is refused with an
  // error in the log.
  void SetLevelField(std::string_view key, nlohmann::ordered_json value);
  void SetRunField(std::string_view key, nlohmann::ordered_json value);

  // Counts `count` log entries of `level` to the run and, while one is playing (begun and not
  // finished), to that level. Information entries are not counted.
  void CountLog(platform::LogLevel level, int count = 1);

  const std::vector<LevelReport>& Levels() const { return levels_; }
  int Warnings() const { return warnings_; }
  int Errors() const { return errors_; }
  bool Finished() const;

  // Keys in the order shown above.
  nlohmann::ordered_json ToJson() const;
  // ToJson indented by 2 spaces; bytes that are not UTF-8 (a file name, say) become U+FFFD.
  std::string ToText() const;
  // Writes DIR/report.json atomically; false with `error` naming the file when it cannot.
  bool Write(const std::filesystem::path& dir, std::string& error) const;

 private:
  LevelReport* Open(std::string_view what);
  // False, after logging an error, when `key` is one of `fixed`.
  static bool FreeKey(std::string_view key, std::span<const std::string_view> fixed);

  uint32_t seed_;
  int width_, height_;
  int levelsPlanned_;
  std::vector<LevelReport> levels_;
  int warnings_ = 0;
  int errors_ = 0;
  nlohmann::ordered_json fields_ = nlohmann::ordered_json::object();
};

}  // namespace app
