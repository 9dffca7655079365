/*
 * Turns pointer events into a line-based text and back, and feeds them to a replay frame by frame.
 * Recording and parsing both go through PointerRecording::Add, so the same rules on frame order
 * and coordinates hold for a live run and for a file. Parsing goes strictly forward: first line,
 * header lines, events, then the end line, and the first fault stops it with a file name and line
 * number. The replayer keeps a cursor into the ordered events, which is why frames must be asked
 * for in increasing order.
 */
#include "app/pointer_recording.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "app/command_line.h"
#include "app/whole_number.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"

namespace app {

namespace {

// The trailing space belongs to the prefix: what follows it must be the bare version number, as
// the "2" in "browsalon pointer recording 2".
constexpr std::string_view kFirstLinePrefix = "browsalon pointer recording ";

// Nine significant digits carry every float exactly through text and back.
std::string FloatText(float value) {
  // The longest finite text, such as "-1.23456789e-38", takes 15 characters and the terminator.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
  return buffer;
}

// The words of a line, split on runs of spaces and tabs.
std::vector<std::string_view> Words(std::string_view line) {
  // The words are views into the line, so they last only as long as the text behind it.
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of a line leave i equal to start; the test keeps them from adding an empty
    // word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A line as the messages quote it, shortened when long.
std::string Quoted(std::string_view line) {
  constexpr size_t kShown = 60;
  if (line.size() <= kShown) return "'" + std::string(line) + "'";
  return "'" + std::string(line.substr(0, kShown)) + "...'";
}

// Compares against KindName, so the words read are the very ones ToText writes. The case must
// match, and `kind` is left alone when nothing does.
bool ParseKind(std::string_view text, PointerEvent::Kind& kind) {
  for (PointerEvent::Kind candidate :
       {PointerEvent::Kind::Down, PointerEvent::Kind::Move, PointerEvent::Kind::Up}) {
    if (text == KindName(candidate)) {
      kind = candidate;
      return true;
    }
  }
  return false;
}

// Walks a text line by line, counting lines from 1; a trailing '\r' is not part of a line.
class LineReader {
 public:
  // Keeps only a view: the text must outlive the reader and the lines it hands out.
  explicit LineReader(std::string_view text) : rest_(text) {}

  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    const size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    // Without a newline the whole rest is the last line. A newline at the very end starts no
    // further line: "a\n" gives "a" and then stops.
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number_;
    return true;
  }
  // The number of the last line read (0 before the first).
  int Number() const { return number_; }
  // True right after "end 2\n", but not when even a blank line follows.
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
  int number_ = 0;
};

// Reads the header lines into numbers, and words every refusal as "NAME:LINE: what".
class RecordingReader {
 public:
  RecordingReader(LineReader& lines, std::string_view name, std::string& error)
      : lines_(lines), name_(name), error_(error) {}

  // Reads the next line as `key` followed by one number per entry of `values`, each within
  // [min, max]. `shape` is how the line should look, for the message.
  template <typename T>
  bool Read(std::string_view key, std::span<T* const> values, int64_t min, int64_t max,
            std::string_view shape) {
    std::string_view line;
    if (!lines_.Next(line)) {
      // The missing line is the one after the last line read, hence the + 1.
      return Fail(lines_.Number() + 1,
                  "the file ends before the '" + std::string(shape) + "' line (truncated file)");
    }
    const std::vector<std::string_view> words = Words(line);
    // The word count is tested first and `good` guards the loop, so neither words[0] nor words[i +
    // 1] is reached on a line that is too short.
    bool good = words.size() == values.size() + 1 && words[0] == key;
    for (size_t i = 0; good && i < values.size(); ++i) {
      // The value is stored before its range is checked, so a refused line can leave some fields
      // changed; the caller must drop them. The bounds are 64-bit so that one signature holds the
      // whole range of both int32_t and uint32_t.
      good = ParseWhole(words[i + 1], *values[i]) && *values[i] >= min && *values[i] <= max;
    }
    if (!good) {
      return Fail(lines_.Number(),
                  "bad header line: expected '" + std::string(shape) + "', got " + Quoted(line));
    }
    return true;
  }

  // Returns false each time, so that a failing check can report and return in one statement.
  bool Fail(int line, const std::string& what) {
    error_ = std::string(name_) + ":" + std::to_string(line) + ": " + what;
    return false;
  }

 private:
  LineReader& lines_;
  std::string_view name_;
  std::string& error_;
};

}  // namespace

std::string_view KindName(PointerEvent::Kind kind) {
  switch (kind) {
    case PointerEvent::Kind::Down:
      return "down";
    case PointerEvent::Kind::Move:
      return "move";
    case PointerEvent::Kind::Up:
      return "up";
  }
  // Reached only by a value outside the enumeration; each enumerator returns above.
  return "down";
}

// Every check comes before the push_back, so a refused event leaves the recording as it was.
bool PointerRecording::Add(const PointerEvent& event, std::string& error) {
  if (event.frame < 0) {
    error = "the frame " + std::to_string(event.frame) + " is negative";
    return false;
  }
  // Equal frames pass: after an event at frame 12, another at 12 is kept and one at 11 is refused.
  if (!events_.empty() && event.frame < events_.back().frame) {
    error = "the frame " + std::to_string(event.frame) + " comes before the frame " +
            std::to_string(events_.back().frame) + " of the event before it";
    return false;
  }
  for (float coordinate : {event.x, event.y}) {
    // This has to be its own test: NaN compares false with everything, so it would pass the
    // negative check below.
    if (!std::isfinite(coordinate)) {
      error = "the coordinate " + FloatText(coordinate) + " is not finite";
      return false;
    }
    if (coordinate < 0.0f) {
      error = "the coordinate " + FloatText(coordinate) + " is negative";
      return false;
    }
  }
  events_.push_back(event);
  return true;
}

std::string PointerRecording::ToText() const {
  std::string text;
  // Only an estimate to save reallocations: 96 bytes for the header and end lines, 32 for each
  // event. "13 move 271.25 470" takes 19 with its newline, and a longer text simply grows.
  text.reserve(96 + events_.size() * 32);
  text += std::string(kFirstLinePrefix) + std::to_string(header_.version) + "\n";
  text += "screen " + std::to_string(header_.width) + " " + std::to_string(header_.height) + "\n";
  text += "seed " + std::to_string(header_.seed) + "\n";
  text += "levels " + std::to_string(header_.levels) + "\n";
  // Parse expects this line under the same version condition; change the two together.
  if (header_.version >= 2) text += "start-level " + std::to_string(header_.startLevel) + "\n";
  for (const PointerEvent& event : events_) {
    text += std::to_string(event.frame);
    text += ' ';
    text += KindName(event.kind);
    text += ' ';
    text += FloatText(event.x);
    text += ' ';
    text += FloatText(event.y);
    text += '\n';
  }
  text += "end " + std::to_string(events_.size()) + "\n";
  return text;
}

std::optional<PointerRecording> PointerRecording::Parse(std::string_view text,
                                                        std::string_view name, std::string& error) {
  LineReader lines(text);
  RecordingReader reader(lines, name, error);

  std::string_view line;
  if (!lines.Next(line)) {
    reader.Fail(1, "the file is empty, not a pointer recording");
    return std::nullopt;
  }
  RecordingHeader fields;
  // A line shorter than the prefix differs from it and ends the test here. The second substr would
  // throw if it started past the end of the line.
  if (line.substr(0, kFirstLinePrefix.size()) != kFirstLinePrefix ||
      !ParseWhole(line.substr(kFirstLinePrefix.size()), fields.version)) {
    reader.Fail(1, "not a pointer recording: the first line is " + Quoted(line));
    return std::nullopt;
  }
  // Checked before any other line, because the version decides which header lines follow.
  if (fields.version < kOldestVersion || fields.version > kFormatVersion) {
    reader.Fail(1, "recording version " + std::to_string(fields.version) +
                       " is not one this build reads (" + std::to_string(kOldestVersion) + " to " +
                       std::to_string(kFormatVersion) + ")");
    return std::nullopt;
  }
  // Each array lists the fields that one header line fills, in the order its numbers stand in.
  int* const screen[] = {&fields.width, &fields.height};
  uint32_t* const seed[] = {&fields.seed};
  int* const levels[] = {&fields.levels};
  int32_t* const startLevel[] = {&fields.startLevel};
  // The calls run in the order of the lines in the file, and the first failure skips the rest, so
  // the error names the first bad line.
  if (!reader.Read<int>("screen", screen, kMinScreenSide, kMaxScreenSide, "screen WIDTH HEIGHT") ||
      !reader.Read<uint32_t>("seed", seed, 0, UINT32_MAX, "seed S") ||
      !reader.Read<int>("levels", levels, 1, INT32_MAX, "levels N")) {
    return std::nullopt;
  }
  // The stored level is whatever the game played, so any 32-bit level reads back.
  if (fields.version >= 2 &&
      !reader.Read<int32_t>("start-level", startLevel, INT32_MIN, INT32_MAX, "start-level L")) {
    return std::nullopt;
  }

  PointerRecording recording(fields);
  while (lines.Next(line)) {
    const std::vector<std::string_view> words = Words(line);
    // Tested before the event form, since an end line has two words and would be refused as a
    // malformed event.
    if (!words.empty() && words[0] == "end") {
      size_t count = 0;
      if (words.size() != 2 || !ParseWhole(words[1], count)) {
        reader.Fail(lines.Number(), "bad end line: expected 'end COUNT', got " + Quoted(line));
        return std::nullopt;
      }
      // Finds event lines lost or added in the middle of a file that still has its last line: "end
      // 3" after two events is refused.
      if (count != recording.events_.size()) {
        reader.Fail(lines.Number(), "the end line counts " + std::to_string(count) +
                                        " events but the file holds " +
                                        std::to_string(recording.events_.size()));
        return std::nullopt;
      }
      if (!lines.AtEnd()) {
        reader.Fail(lines.Number() + 1, "text after the end line");
        return std::nullopt;
      }
      return recording;
    }
    PointerEvent event;
    // Blank lines are not skipped: one between events has no words and is refused here.
    if (words.size() != 4 || !ParseWhole(words[0], event.frame) || !ParseWhole(words[2], event.x) ||
        !ParseWhole(words[3], event.y)) {
      reader.Fail(lines.Number(),
                  "malformed event line: expected 'FRAME down|move|up X Y', got " + Quoted(line));
      return std::nullopt;
    }
    if (!ParseKind(words[1], event.kind)) {
      reader.Fail(lines.Number(), "unknown pointer event kind " + Quoted(words[1]));
      return std::nullopt;
    }
    std::string problem;
    if (!recording.Add(event, problem)) {
      // Add explains the fault without knowing the file; Fail puts the name and line in front.
      reader.Fail(lines.Number(), problem);
      return std::nullopt;
    }
  }
  // The loop returns as soon as it meets an end line, so coming here means that the text ran out
  // first.
  reader.Fail(lines.Number() + 1, "the file ends before its 'end COUNT' line (truncated file)");
  return std::nullopt;
}

bool PointerRecording::Save(const std::filesystem::path& path, std::string& error) const {
  if (!platform::WriteFileAtomically(path, ToText())) {
    error = "cannot write the pointer recording " + path.string() + " (the log says why)";
    return false;
  }
  return true;
}

std::optional<PointerRecording> PointerRecording::Load(const std::filesystem::path& path,
                                                       std::string& error) {
  const std::string name = path.string();
  std::error_code status;
  if (!std::filesystem::exists(path, status)) {
    error = name + ": no such file";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(path, status)) {
    error = name + ": not a regular file";
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, status);
  const auto tooLarge = [&](std::uintmax_t bytes) {
    error = name + ": " + std::to_string(bytes) + " bytes, more than the " +
            std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB a recording may have";
  };
  // When the size cannot be had, file_size returns the largest value its type holds. Without the
  // status test that would be reported as a file too large; instead the read below decides.
  if (!status && size > kMaxFileBytes) {
    tooLarge(size);
    return std::nullopt;
  }
  std::optional<std::string> text = platform::ReadWholeFile(path);
  if (!text) {
    error = name + ": cannot read the file";
    return std::nullopt;
  }
  // The file may have grown since its size was asked.
  if (text->size() > kMaxFileBytes) {
    tooLarge(text->size());
    return std::nullopt;
  }
  return Parse(*text, name, error);
}

// The result matters to the caller: an event left out here must not reach the running game either,
// or the replay would differ from it.
bool PointerRecorder::Add(int64_t frame, PointerEvent::Kind kind, float x, float y) {
  std::string problem;
  if (recording_.Add({.frame = frame, .kind = kind, .x = x, .y = y}, problem)) return true;
  platform::Log::Error("PointerRecorder: left out a pointer event: " + problem);
  return false;
}

// Goes through all the fields instead of stopping at the first, so one message lists everything to
// change, with "; " between the parts.
std::string ReplayMismatch(const RecordingHeader& recorded, const RecordingHeader& run) {
  std::string differences;
  const auto differ = [&differences](const std::string& recordedPart, const std::string& runPart) {
    if (!differences.empty()) differences += "; ";
    differences += "the recording was made " + recordedPart + ", this run " + runPart;
  };
  const auto size = [](const RecordingHeader& header) {
    return std::to_string(header.width) + "x" + std::to_string(header.height);
  };
  if (recorded.width != run.width || recorded.height != run.height) {
    differ("on a " + size(recorded) + " screen", "has " + size(run));
  }
  if (recorded.seed != run.seed) {
    differ("with seed " + std::to_string(recorded.seed), "has seed " + std::to_string(run.seed));
  }
  if (recorded.levels != run.levels) {
    differ("for " + std::to_string(recorded.levels) + " levels",
           "plays " + std::to_string(run.levels));
  }
  // A version 1 header still holds the default startLevel of 1, which says nothing about the
  // recorded run, so it must not be compared.
  if (recorded.version >= 2 && run.version >= 2 && recorded.startLevel != run.startLevel) {
    // A fresh data folder starts from level 1.
    const std::string how = recorded.startLevel == 1 ? "a fresh --data-dir"
                                                     : "a --data-dir whose stored level is " +
                                                           std::to_string(recorded.startLevel);
    differ("from stored level " + std::to_string(recorded.startLevel),
           "starts from level " + std::to_string(run.startLevel) + " (replay with " + how + ")");
  }
  return differences;
}

// Moves next_ over earlier events, counting them as skipped, then over those of `frame`. With
// events at frames 3, 3 and 5, asking for 3 gives two; asking for 6 next passes over the one at 5,
// gives none and leaves skipped_ at 1.
std::span<const PointerEvent> PointerReplayer::EventsAt(int64_t frame) {
  const std::vector<PointerEvent>& events = recording_.Events();
  while (next_ < events.size() && events[next_].frame < frame) {
    ++next_;
    ++skipped_;
  }
  const size_t first = next_;
  while (next_ < events.size() && events[next_].frame == frame) ++next_;
  // The span points into the replayer's own recording, so it must not outlive the replayer. It is
  // empty when no event has this frame.
  return std::span<const PointerEvent>(events.data() + first, next_ - first);
}

}  // namespace app
