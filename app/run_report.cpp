#include "app/run_report.h"

#include "platform/storage/atomic_file.h"

namespace app {

RunReport::RunReport(uint32_t seed, int width, int height, int levelsPlanned)
    : seed_(seed), width_(width), height_(height), levelsPlanned_(levelsPlanned) {}

LevelReport& RunReport::BeginLevel(int level) {
  LevelReport& entry = levels_.emplace_back();
  entry.level = level;
  return entry;
}

LevelReport* RunReport::Open(std::string_view what) {
  if (levels_.empty()) {
    platform::Log::Error("RunReport: " + std::string(what) + " before any level began is left out");
  }
  return CurrentLevel();
}

void RunReport::AddStep(std::string_view step, int64_t frame) {
  if (LevelReport* level = Open("the step " + std::string(step))) {
    level->steps.push_back({std::string(step), frame});
  }
}

void RunReport::AddPhoto(std::string fileName) {
  if (LevelReport* level = Open("the photo " + fileName))
    level->photos.push_back(std::move(fileName));
}

void RunReport::AddScreenshot(std::string fileName) {
  if (LevelReport* level = Open("the screenshot " + fileName)) {
    level->screenshots.push_back(std::move(fileName));
  }
}

void RunReport::SetRating(int stars, std::vector<std::pair<std::string, double>> scores) {
  if (LevelReport* level = Open("the rating")) {
    level->stars = stars;
    level->scores = std::move(scores);
  }
}

void RunReport::FinishLevel() {
  if (LevelReport* level = Open("the end of a level")) level->finished = true;
}

void RunReport::CountLog(platform::LogLevel level, int count) {
  if (level == platform::LogLevel::Info) return;
  int LevelReport::*field =
      level == platform::LogLevel::Warning ? &LevelReport::warnings : &LevelReport::errors;
  (level == platform::LogLevel::Warning ? warnings_ : errors_) += count;
  if (LevelReport* open = CurrentLevel()) open->*field += count;
}

bool RunReport::Finished() const {
  if (levelsPlanned_ < 1 || static_cast<int>(levels_.size()) < levelsPlanned_) return false;
  for (const LevelReport& level : levels_) {
    if (!level.finished) return false;
  }
  return true;
}

nlohmann::ordered_json RunReport::ToJson() const {
  using Json = nlohmann::ordered_json;
  Json levels = Json::array();
  for (const LevelReport& level : levels_) {
    Json steps = Json::array();
    for (const StepRecord& step : level.steps) {
      steps.push_back(Json{{"step", step.step}, {"frame", step.frame}});
    }
    Json entry;
    entry["level"] = level.level;
    entry["steps"] = std::move(steps);
    entry["photos"] = level.photos;
    entry["screenshots"] = level.screenshots;
    entry["stars"] = level.stars;
    Json scores = Json::object();
    for (const auto& [step, score] : level.scores) scores[step] = score;
    entry["scores"] = std::move(scores);
    entry["warnings"] = level.warnings;
    entry["errors"] = level.errors;
    entry["finished"] = level.finished;
    levels.push_back(std::move(entry));
  }
  Json report;
  report["levels"] = std::move(levels);
  report["warnings"] = warnings_;
  report["errors"] = errors_;
  report["finished"] = Finished();
  report["seed"] = seed_;
  report["size"] = Json::array({width_, height_});
  return report;
}

std::string RunReport::ToText() const {
  // Replacing bad UTF-8 keeps dump from throwing on a file name with stray bytes.
  return ToJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool RunReport::Write(const std::filesystem::path& dir, std::string& error) const {
  const std::filesystem::path path = dir / kFileName;
  if (!platform::WriteFileAtomically(path, ToText())) {
    error = "cannot write the run report " + path.string() + " (the log says why)";
    return false;
  }
  return true;
}

}  // namespace app
