// Pointer input of an autoplay run, recorded frame by frame so the same run can be played again.
//
// The file is text, one item per line:
//   browsalon pointer recording 2
//   screen 540 960
//   seed 1
//   levels 3
//   start-level 1
//   12 down 270 480.5
//   13 move 271.25 470
//   ...
//   end 2
// Events are in frame order (several may share a frame, in the order they happened); frames are
// counted from 0, coordinates are pixels from the bottom left, written with nine significant
// digits so every float reads back bit for bit. The last line counts the events, so a truncated
// file is told from a complete one. "start-level" is the stored level the recorded run started
// from; version 1 files, which have no such line, still read (their start level is unknown).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct PointerEvent {
  int64_t frame = 0;
  enum class Kind { Down, Move, Up } kind = Kind::Down;
  float x = 0.0f;
  float y = 0.0f;

  bool operator==(const PointerEvent&) const = default;
};

// The run a recording belongs to: replaying it only makes sense on the same screen, seed and
// number of levels, from the same stored level.
struct RecordingHeader {
  // The format version: the one a file was read with, and the one it is written in (a version 1
  // recording writes back as version 1, without its unknown start level).
  int version = 2;
  int width = 540;
  int height = 960;
  uint32_t seed = 1;
  int levels = 1;
  // The stored level the run started from; not known (and not compared) in version 1.
  int32_t startLevel = 1;

  bool operator==(const RecordingHeader&) const = default;
};

class PointerRecording {
 public:
  // The version new recordings are made in, and the oldest one that still reads.
  static constexpr int kFormatVersion = 2;
  static constexpr int kOldestVersion = 1;
  // Larger files are refused unread.
  static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

  PointerRecording() = default;
  explicit PointerRecording(RecordingHeader header) : header_(header) {}

  const RecordingHeader& Header() const { return header_; }
  const std::vector<PointerEvent>& Events() const { return events_; }

  // Appends `event` after the others. Refused (false, `error` says why) when its frame is negative
  // or before the last event's, or a coordinate is negative or not finite: the file could not be
  // read back.
  bool Add(const PointerEvent& event, std::string& error);

  // The file's text.
  std::string ToText() const;
  // Reads a recording from `text`; `name` is the file name the errors give, "NAME:LINE: what".
  static std::optional<PointerRecording> Parse(std::string_view text, std::string_view name,
                                               std::string& error);

  // Writes the file atomically (a reader sees the old file or the whole new one). False with
  // `error` naming the file when it cannot be written.
  bool Save(const std::filesystem::path& path, std::string& error) const;
  // Reads the file; nullopt with `error` naming the file, the line and what is wrong when it is
  // missing, over kMaxFileBytes, or not a complete recording.
  static std::optional<PointerRecording> Load(const std::filesystem::path& path,
                                              std::string& error);

 private:
  RecordingHeader header_;
  std::vector<PointerEvent> events_;
};

// Collects the pointer events of a run while it plays.
class PointerRecorder {
 public:
  explicit PointerRecorder(RecordingHeader header) : recording_(header) {}

  // Records one event of `frame`. An event the recording refuses (see PointerRecording::Add) is
  // logged as an error and left out; the return says whether it was kept. Hand the host only the
  // events that were kept, so the live run and its replay see the same input.
  bool Add(int64_t frame, PointerEvent::Kind kind, float x, float y);

  const PointerRecording& Recording() const { return recording_; }
  bool Save(const std::filesystem::path& path, std::string& error) const {
    return recording_.Save(path, error);
  }

 private:
  PointerRecording recording_;
};

// Hands the events of a recording back frame by frame while a run replays it.
class PointerReplayer {
 public:
  explicit PointerReplayer(PointerRecording recording) : recording_(std::move(recording)) {}

  const RecordingHeader& Header() const { return recording_.Header(); }

  // The events of `frame` in recorded order, each handed out once; frames are asked for in
  // increasing order. Events of earlier frames that were never asked for are passed over and
  // counted in Skipped(); asking for a frame already passed gives nothing.
  std::span<const PointerEvent> EventsAt(int64_t frame);
  // True once every event has been handed out or passed over.
  bool Finished() const { return next_ == recording_.Events().size(); }
  size_t Skipped() const { return skipped_; }
  // The frame of the last event; -1 for an empty recording.
  int64_t LastFrame() const {
    return recording_.Events().empty() ? -1 : recording_.Events().back().frame;
  }

 private:
  PointerRecording recording_;
  size_t next_ = 0;
  size_t skipped_ = 0;
};

// Empty when a recording made in a run set up as `recorded` can be replayed in a run set up as
// `run`: the pointer positions and the game's random choices only repeat on the same screen size,
// seed and number of levels, and the levels only from the same stored level (compared when the
// recording is of version 2 or later). Otherwise every difference, e.g. "the recording was made
// on a 540x960 screen, this run has 720x1280".
std::string ReplayMismatch(const RecordingHeader& recorded, const RecordingHeader& run);

// "down", "move" or "up".
std::string_view KindName(PointerEvent::Kind kind);

}  // namespace app
