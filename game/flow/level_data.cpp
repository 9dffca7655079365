/*
 * Turns a level list file into a LevelConfig, or into nothing. Load registers the asset type and
 * asks the resource system for the path; FromJson checks the outer shape and passes each entry to
 * ReadRecord, which fills one LevelData with the help of ReadStep and ReadPath. A single Problems
 * object goes through all of them: the first report logs the error and sets the flag that stops
 * the reading and discards the partly built list.
 */
#include "game/flow/level_data.h"

#include <optional>
#include <string>

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace game {
namespace {

using nlohmann::json;

// Reports the first problem of a file and remembers that there was one.
class Problems {
 public:
  explicit Problems(std::string_view path) : path_(path) {}
  bool Any() const { return any_; }
  void Report(const std::string& what) {
    // Later problems are dropped, so a refused file logs one error.
    if (any_) return;
    any_ = true;
    platform::Log::Error(platform::Format(
        "LevelConfig->FromJson: [{0}] {1}; the level list is refused.", path_, what));
  }

 private:
  // Only a view: the path's text must outlive this object, which holds within a FromJson call.
  std::string_view path_;
  bool any_ = false;
};

std::optional<std::string> ReadPath(const json& record, const char* field, int index,
                                    Problems& problems) {
  const auto it = record.find(field);
  // A missing or null field is allowed and gives an empty path; nullopt is returned only after a
  // report.
  if (it == record.end() || it->is_null()) return std::string();
  if (!it->is_string()) {
    problems.Report(platform::Format("record {0}: {1} is not a resource path", index, field));
    return std::nullopt;
  }
  return it->get<std::string>();
}

std::optional<GameStep> ReadStep(const json& value) {
  GameStep step = GameStep::Start;
  if (value.is_string()) {
    if (TryParseGameStep(value.get_ref<const std::string&>(), step)) return step;
    return std::nullopt;
  }
  // Integers only: 3 is Microblading, while 3.0 is a floating-point number in JSON terms and is
  // refused.
  if (value.is_number_integer()) {
    const auto number = value.get<long long>();
    // Checked before the cast, because casting an outside number would give a GameStep that names
    // no step. The upper bound relies on Final being the highest value.
    if (number >= 0 && number <= static_cast<long long>(GameStep::Final)) {
      return static_cast<GameStep>(number);
    }
  }
  return std::nullopt;
}

void ReadRecord(const json& record, int index, Problems& problems, LevelData& data) {
  if (!record.is_object()) {
    problems.Report(platform::Format("record {0} is not an object", index));
    return;
  }
  const auto steps = record.find("Steps");
  if (steps == record.end() || !steps->is_array()) {
    problems.Report(platform::Format("record {0}: Steps is not a list", index));
    return;
  }
  for (size_t i = 0; i < steps->size(); ++i) {
    const std::optional<GameStep> step = ReadStep((*steps)[i]);
    if (!step) {
      // Shown as JSON, cut short; never throws on text that is not UTF-8.
      std::string shown = (*steps)[i].dump(-1, ' ', false, json::error_handler_t::replace);
      if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
      problems.Report(
          platform::Format("record {0}: step {1} ({2}) is not a step", index, i, shown));
      return;
    }
    data.Steps.push_back(*step);
  }
  // The size is tested first, since front and back are undefined on an empty list. Only the ends
  // are fixed: Start, Cream, Final passes.
  if (data.Steps.size() < 2 || data.Steps.front() != GameStep::Start ||
      data.Steps.back() != GameStep::Final) {
    problems.Report(platform::Format(
        "record {0}: Steps must hold at least Start and Final and run from Start to Final", index));
    return;
  }

  const auto ratio = record.find("EyeBrowRatio");
  // Leaving the ratio out keeps the default 0, but an explicit null is refused as not being a
  // number, unlike in the path fields.
  if (ratio != record.end()) {
    if (!ratio->is_number() || !(ratio->get<double>() >= 0.0 && ratio->get<double>() <= 1.0)) {
      problems.Report(platform::Format("record {0}: EyeBrowRatio is not a number in 0..1", index));
      return;
    }
    data.EyeBrowRatio = ratio->get<float>();
  }

  const auto hair = ReadPath(record, "HairMaterial", index, problems);
  const auto eyebrow = ReadPath(record, "EyebrowMaterial", index, problems);
  const auto skin = ReadPath(record, "SkinMaterial", index, problems);
  const auto target = ReadPath(record, "TargetSprite", index, problems);
  // Past this point all four optionals hold a value, because ReadPath reports whenever it returns
  // nullopt; the dereferences below depend on that.
  if (problems.Any()) return;
  data.HairMaterial = ResourceRef<platform::Material>(*hair);
  data.EyebrowMaterial = ResourceRef<platform::Material>(*eyebrow);
  data.SkinMaterial = ResourceRef<platform::Material>(*skin);
  data.TargetSprite = ResourceRef<platform::Sprite>(*target);
}

}  // namespace

void LevelConfig::Register() {
  platform::Resources::RegisterDataAsset<LevelConfig>(AssetTypeName);
}

platform::Handle<LevelConfig> LevelConfig::Load(std::string_view path) {
  // Must come before the load, which needs the type registered to read the file as a LevelConfig.
  Register();
  return platform::Resources::Load<LevelConfig>(path);
}

std::unique_ptr<LevelConfig> LevelConfig::FromJson(const json& document, std::string_view path) {
  Problems problems(path);
  if (!document.is_object()) {
    problems.Report("is not an object");
    return nullptr;
  }
  const auto list = document.find("LevelDatas");
  if (list == document.end() || !list->is_array()) {
    problems.Report("LevelDatas is not a list");
    return nullptr;
  }
  if (list->empty()) {
    problems.Report("LevelDatas holds no level");
    return nullptr;
  }
  auto config = std::make_unique<LevelConfig>(std::string(path));
  config->LevelDatas.reserve(list->size());
  // The loop ends at the first bad record. Each record is filled in place, through a reference
  // used only during the call.
  for (size_t i = 0; i < list->size() && !problems.Any(); ++i) {
    ReadRecord((*list)[i], static_cast<int>(i), problems, config->LevelDatas.emplace_back());
  }
  // Drops the records read so far along with the bad one, so callers never get a shortened list.
  if (problems.Any()) return nullptr;
  return config;
}

}  // namespace game
