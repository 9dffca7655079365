/*
 * Collects what happens during a run and turns it into JSON. BeginLevel appends an entry, and the
 * recording calls reach the newest one through Open, which yields null when there is none. Log
 * counts go to the run's totals and, while a level is unfinished, to its entry as well. ToJson
 * assembles the fixed keys and then the added fields, ToText serialises that, and Write stores the
 * text.
 */
#include "app/run_report.h"

#include "platform/storage/atomic_file.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// The keys ToJson writes itself, in its order.
constexpr std::string_view kLevelKeys[] = {"level",    "steps",  "photos",  "screenshots",
                                           "warnings", "errors", "finished"};
// Keep both lists in step with ToJson: a key missing here could be set as an extra field, which
// AppendFields would then write over the report's own value.
constexpr std::string_view kRunKeys[] = {"levels",   "warnings", "errors",
                                         "finished", "seed",     "size"};

// Appends the added fields after the fixed ones.
void AppendFields(Json& object, const Json& fields) {
  for (const auto& [key, value] : fields.items()) object[key] = value;
}

}  // namespace

RunReport::RunReport(uint32_t seed, int width, int height, int levelsPlanned)
    : seed_(seed), width_(width), height_(height), levelsPlanned_(levelsPlanned) {}

// The reference points into a vector, so the next BeginLevel may invalidate it. A previous level
// left unfinished stays so and keeps Finished false.
LevelReport& RunReport::BeginLevel(int level) {
  LevelReport& entry = levels_.emplace_back();
  entry.level = level;
  return entry;
}

// `what` only words the error message; callers must still check for null.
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
  // The message is built from fileName before the name is moved into the list.
  if (LevelReport* level = Open("the photo " + fileName))
    level->photos.push_back(std::move(fileName));
}

void RunReport::AddScreenshot(std::string fileName) {
  if (LevelReport* level = Open("the screenshot " + fileName)) {
    level->screenshots.push_back(std::move(fileName));
  }
}

void RunReport::FinishLevel() {
  if (LevelReport* level = Open("the end of a level")) level->finished = true;
}

bool RunReport::FreeKey(std::string_view key, std::span<const std::string_view> fixed) {
  for (std::string_view taken : fixed) {
    if (key == taken) {
      platform::Log::Error("RunReport: the field \"" + std::string(key) +
                           "\" is written by the report itself and is left as it is");
      return false;
    }
  }
  return true;
}

void RunReport::SetLevelField(std::string_view key, nlohmann::ordered_json value) {
  // Checked before the level is looked up, so a reserved key logs just this one error even when no
  // level has begun.
  if (!FreeKey(key, kLevelKeys)) return;
  if (LevelReport* level = Open("the field " + std::string(key))) {
    level->fields[std::string(key)] = std::move(value);
  }
}

void RunReport::SetRunField(std::string_view key, nlohmann::ordered_json value) {
  // Only the run's own keys are refused here: "steps" is accepted for the run, while "seed" is
  // accepted for a level.
  if (FreeKey(key, kRunKeys)) fields_[std::string(key)] = std::move(value);
}

void RunReport::CountLog(platform::LogLevel level, int count) {
  if (level == platform::LogLevel::Info) return;
  // Picks the level's counter to match the run's; whatever is neither Info nor Warning counts as
  // an error. Two warnings during a level and one after FinishLevel leave 3 on the run and 2 on
  // the level.
  int LevelReport::*field =
      level == platform::LogLevel::Warning ? &LevelReport::warnings : &LevelReport::errors;
  (level == platform::LogLevel::Warning ? warnings_ : errors_) += count;
  LevelReport* playing = CurrentLevel();
  if (playing != nullptr && !playing->finished) playing->*field += count;
}

bool RunReport::Finished() const {
  // A plan below 1 never counts as finished. With 2 planned, one finished level is not enough, and
  // levels beyond the plan must be finished too.
  if (levelsPlanned_ < 1 || static_cast<int>(levels_.size()) < levelsPlanned_) return false;
  for (const LevelReport& level : levels_) {
    if (!level.finished) return false;
  }
  return true;
}

nlohmann::ordered_json RunReport::ToJson() const {
  Json levels = Json::array();
  for (const LevelReport& level : levels_) {
    Json steps = Json::array();
    for (const StepRecord& step : level.steps) {
      // A braced list of pairs that each start with a string becomes a JSON object, not an array.
      steps.push_back(Json{{"step", step.step}, {"frame", step.frame}});
    }
    Json entry;
    entry["level"] = level.level;
    entry["steps"] = std::move(steps);
    entry["photos"] = level.photos;
    entry["screenshots"] = level.screenshots;
    entry["warnings"] = level.warnings;
    entry["errors"] = level.errors;
    entry["finished"] = level.finished;
    // Comes after the fixed keys because ordered_json keeps insertion order.
    AppendFields(entry, level.fields);
    levels.push_back(std::move(entry));
  }
  Json report;
  report["levels"] = std::move(levels);
  report["warnings"] = warnings_;
  report["errors"] = errors_;
  report["finished"] = Finished();
  report["seed"] = seed_;
  report["size"] = Json::array({width_, height_});
  AppendFields(report, fields_);
  return report;
}

std::string RunReport::ToText() const {
  // Replacing bad UTF-8 keeps dump from throwing on a file name with stray bytes.
  return ToJson().dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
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
