/*
 * Exercises the text format for recorded pointer input and the classes that write and play it
 * back. Events pass through `PointerRecorder` or `PointerRecording`, are saved as text, loaded
 * again and handed out frame by frame by `PointerReplayer`. The central rule is that what is
 * accepted for recording must read back unchanged, down to the bits of each coordinate. Frames may
 * repeat but never go backwards, and the closing `end COUNT` line reveals a truncated file.
 * Version 1 files, which lack a start level, stay readable, and a replay is first matched against
 * the setup of the run.
 */
#include "app/pointer_recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "tests/platform/support/temp_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Kind = PointerEvent::Kind;
using platform::testing::TempFolder;

// The defaults give a current-format header that starts at level 1; tests of older files pass the
// version explicitly.
RecordingHeader Header(int width, int height, uint32_t seed, int levels, int32_t startLevel = 1,
                       int version = PointerRecording::kFormatVersion) {
  RecordingHeader header;
  header.version = version;
  header.width = width;
  header.height = height;
  header.seed = seed;
  header.levels = levels;
  header.startLevel = startLevel;
  return header;
}

// Compares the bytes because == treats 0.0f and -0.0f as equal, which would hide a sign lost in
// the text form.
bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Works on its own copy and returns it, so that a filled recording can be built inside an
// expression. A refused event is reported as a failure, but the remaining ones are still added.
PointerRecording MustAdd(PointerRecording recording, const std::vector<PointerEvent>& events) {
  for (const PointerEvent& event : events) {
    std::string error;
    EXPECT_TRUE(recording.Add(event, error)) << error;
  }
  return recording;
}

TEST(PointerRecording, WritesTheDocumentedLines) {
  // Two events share frame 12, which is allowed, and their order is kept in the text. 0.1f has no
  // exact decimal form and is written with nine significant digits, 0.100000001, enough to restore
  // the same float.
  const std::vector<PointerEvent> events = {
      {12, Kind::Down, 270.0f, 480.5f}, {12, Kind::Move, 0.1f, 0.0f}, {40, Kind::Up, 1.0f, 2.0f}};
  const std::string body =
      "12 down 270 480.5\n"
      "12 move 0.100000001 0\n"
      "40 up 1 2\n"
      "end 3\n";
  // The start level is the only header line that version 2 adds, so both versions can share
  // `body`.
  EXPECT_EQ(MustAdd(PointerRecording(Header(540, 960, 7, 3, 12)), events).ToText(),
            "browsalon pointer recording 2\n"
            "screen 540 960\n"
            "seed 7\n"
            "levels 3\n"
            "start-level 12\n" +
                body);
  // A version 1 recording, which knows no start level, writes back as it was read.
  const std::string old =
      "browsalon pointer recording 1\n"
      "screen 540 960\n"
      "seed 7\n"
      "levels 3\n" +
      body;
  std::string error;
  const std::optional<PointerRecording> read = PointerRecording::Parse(old, "old.rec", error);
  ASSERT_TRUE(read) << error;
  // The version read is kept rather than raised to the current one; otherwise ToText() would add a
  // start-level line and the text would no longer match.
  EXPECT_EQ(read->Header().version, 1);
  EXPECT_EQ(read->Events(), events);
  EXPECT_EQ(read->ToText(), old);
}

TEST(PointerRecording, SavesAndLoadsBackEveryFloatBitForBit) {
  // Values that a short or careless decimal conversion would change: the float just below 540, the
  // smallest denormal, the largest finite value and negative zero. 16777217 is 2^24 + 1, which a
  // float cannot hold, so the stored value is already 16777216. Negative zero is accepted although
  // coordinates below zero, such as -0.5, are refused.
  const float awkward[] = {0.1f,
                           1.0f / 3.0f,
                           std::nextafter(540.0f, 0.0f),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::max(),
                           16777217.0f,
                           8191.99951f,
                           -0.0f};
  PointerRecording recording(Header(1080, 1920, 4294967295u, 12, INT32_MIN));
  // Nine values for x and nine for y give 81 events. The frame `count / 2 * 3` runs 0, 0, 3, 3, 6,
  // 6 and so on up to 120, so it repeats and leaves gaps but never falls, as Add() requires.
  int64_t count = 0;
  for (float x : awkward) {
    for (float y : awkward) {
      std::string error;
      // Pairs of events share a frame; the kinds take turns.
      ASSERT_TRUE(recording.Add({count / 2 * 3, static_cast<Kind>(count % 3), x, y}, error))
          << error;
      ++count;
    }
  }
  TempFolder temp;
  // The folder "runs" does not exist yet, so Save() has to create it.
  const fs::path path = temp / "runs" / "input.rec";
  std::string error;
  ASSERT_TRUE(recording.Save(path, error)) << error;
  std::optional<PointerRecording> loaded = PointerRecording::Load(path, error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->Header(), recording.Header());
  // ASSERT, because the loop below indexes the loaded events by the size of the original list.
  ASSERT_EQ(loaded->Events().size(), recording.Events().size());
  for (size_t i = 0; i < recording.Events().size(); ++i) {
    const PointerEvent& want = recording.Events()[i];
    const PointerEvent& got = loaded->Events()[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(got.frame, want.frame);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_TRUE(SameBits(got.x, want.x)) << got.x << " vs " << want.x;
    EXPECT_TRUE(SameBits(got.y, want.y)) << got.y << " vs " << want.y;
  }
  EXPECT_EQ(loaded->ToText(), *platform::ReadWholeFile(path));
}

// A version 1 recording with a good header and `body` after it (event lines start at line 5).
std::string WithHeader(std::string_view body) {
  return "browsalon pointer recording 1\nscreen 540 960\nseed 1\nlevels 2\n" + std::string(body);
}

// The same in version 2, whose header ends with the start level on line 5.
std::string WithHeader2(std::string_view startLine, std::string_view body = "end 0\n") {
  return "browsalon pointer recording 2\nscreen 540 960\nseed 1\nlevels 2\n" +
         std::string(startLine) + std::string(body);
}

TEST(PointerRecording, RefusesMalformedAndTruncatedTextNamingTheLine) {
  struct Case {
    std::string text;
    int line;
    const char* what;
  };
  const Case cases[] = {
      {"", 1, "the file is empty"},
      {"hello\n", 1, "not a pointer recording: the first line is 'hello'"},
      {"browsalon pointer recording\n", 1, "not a pointer recording"},
      {"browsalon pointer recording 3\nscreen 540 960\n", 1,
       "recording version 3 is not one this build reads (1 to 2)"},
      {"browsalon pointer recording 0\n", 1, "recording version 0 is not one"},
      {WithHeader2(""), 5, "got 'end 0'"},
      {WithHeader2("", ""), 5, "ends before the 'start-level L' line"},
      {WithHeader2("start-level\n"), 5, "expected 'start-level L'"},
      {WithHeader2("start-level 2147483648\n"), 5, "expected 'start-level L'"},
      {WithHeader2("start-level 3\n", "5 down 1 2\n"), 7, "ends before its 'end COUNT'"},
      {"browsalon pointer recording 1\n", 2, "ends before the 'screen WIDTH HEIGHT' line"},
      {"browsalon pointer recording 1\nscreen 540\n", 2, "expected 'screen WIDTH HEIGHT'"},
      {"browsalon pointer recording 1\nscreen 32 960\n", 2, "got 'screen 32 960'"},
      {"browsalon pointer recording 1\nscreen 540 960\nseed -1\n", 3, "expected 'seed S'"},
      {"browsalon pointer recording 1\nscreen 540 960\nseed 4294967296\n", 3, "'seed S'"},
      {"browsalon pointer recording 1\nscreen 540 960\nlevels 2\n", 3, "got 'levels 2'"},
      {"browsalon pointer recording 1\nscreen 540 960\nseed 1\nlevels 0\n", 4, "'levels N'"},
      {"browsalon pointer recording 1\nscreen 540 960\nseed 1\n", 4, "ends before the 'levels N'"},
      {WithHeader("5 down 1 2 3\nend 1\n"), 5, "malformed event line"},
      {WithHeader("five down 1 2\nend 1\n"), 5, "malformed event line"},
      {WithHeader("5 down 1,5 2\nend 1\n"), 5, "malformed event line"},
      {WithHeader("5 tap 1 2\nend 1\n"), 5, "unknown pointer event kind 'tap'"},
      {WithHeader("-1 down 1 2\nend 1\n"), 5, "the frame -1 is negative"},
      {WithHeader("5 down 1 2\n4 up 1 2\nend 2\n"), 6, "the frame 4 comes before the frame 5"},
      {WithHeader("5 down inf 2\nend 1\n"), 5, "is not finite"},
      {WithHeader("5 down 1 nan\nend 1\n"), 5, "is not finite"},
      {WithHeader("5 down 1 -0.5\nend 1\n"), 5, "the coordinate -0.5 is negative"},
      {WithHeader("5 down 1 2\n6 move 1 2\n"), 7, "ends before its 'end COUNT' line"},
      {WithHeader("5 down 1 2\n6 mo"), 6, "malformed event line"},
      {WithHeader(""), 5, "ends before its 'end COUNT' line"},
      {WithHeader("5 down 1 2\nend 2\n"), 6, "the end line counts 2 events but the file holds 1"},
      {WithHeader("5 down 1 2\nend\n"), 6, "bad end line"},
      {WithHeader("5 down 1 2\nend 1\n6 up 1 2\n"), 7, "text after the end line"},
      {WithHeader("end 0\n\n"), 6, "text after the end line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(PointerRecording::Parse(c.text, "input.rec", error));
    const std::string where = "input.rec:" + std::to_string(c.line) + ": ";
    // rfind with position 0 can match only at the start, so this demands that the message begins
    // with the file name and line number.
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
  }
  // Windows line ends and a last line without its newline are fine.
  std::string error;
  EXPECT_TRUE(PointerRecording::Parse(
      "browsalon pointer recording 1\r\nscreen 540 960\r\nseed 1\r\nlevels 2\r\nend 0", "x", error))
      << error;
  // The lowest 32-bit level is valid, while 2147483648, one above the highest, is refused in the
  // table. The text also mixes \n and \r\n line ends, which is accepted.
  const std::optional<PointerRecording> negative =
      PointerRecording::Parse(WithHeader2("start-level -2147483648\r\n", "end 0"), "x", error);
  ASSERT_TRUE(negative) << error;
  EXPECT_EQ(negative->Header().startLevel, INT32_MIN);
}

TEST(PointerRecording, LoadRefusesMissingOversizedAndFolderPaths) {
  TempFolder temp;
  const fs::path big = temp / "big.rec";
  {
    std::ofstream out(big);
    out << WithHeader("end 0\n");
  }
  fs::resize_file(big, PointerRecording::kMaxFileBytes + 1);  // sparse: nothing is written
  // The whole message is compared. The size in it is the limit plus one: 64 * 1024 * 1024 + 1 =
  // 67108865.
  const struct {
    fs::path path;
    std::string error;
  } cases[] = {
      {temp / "missing.rec", (temp / "missing.rec").string() + ": no such file"},
      {big, big.string() + ": 67108865 bytes, more than the 64 MB a recording may have"},
      {temp.Path(), temp.Path().string() + ": not a regular file"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(PointerRecording::Load(c.path, error));
    EXPECT_EQ(error, c.error);
  }
  // Just at the limit the file is read (and refused for its content, not its size).
  fs::resize_file(big, PointerRecording::kMaxFileBytes);
  std::string error;
  EXPECT_FALSE(PointerRecording::Load(big, error));
  // The file still begins with a complete recording; the zero bytes that fill it up to the limit
  // follow the end line and count as text there.
  EXPECT_NE(error.find("text after the end line"), std::string::npos) << error;
}

TEST(PointerRecorder, KeepsOnlyEventsThatReadBackAndReplaysThemFrameByFrame) {
  PointerRecorder recorder(Header(540, 960, 3, 1));
  // Has to exist before the first refused Add(), because the two error messages are counted from
  // it further down.
  platform::LogCapture log;
  EXPECT_TRUE(recorder.Add(2, Kind::Down, 10.0f, 20.0f));
  EXPECT_TRUE(recorder.Add(2, Kind::Move, 11.0f, 21.0f));
  // Refused since frame 2 is already recorded. The NaN in the next call is refused as well, and
  // neither call stops the recorder: frame 5 is accepted after them.
  EXPECT_FALSE(recorder.Add(1, Kind::Move, 11.0f, 21.0f));
  EXPECT_FALSE(recorder.Add(3, Kind::Move, std::numeric_limits<float>::quiet_NaN(), 21.0f));
  EXPECT_TRUE(recorder.Add(5, Kind::Move, 12.0f, 22.0f));
  EXPECT_TRUE(recorder.Add(9, Kind::Up, 12.0f, 22.0f));
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "the frame 1 comes before the frame 2"));

  TempFolder temp;
  std::string error;
  ASSERT_TRUE(recorder.Save(temp / "run.rec", error)) << error;
  std::optional<PointerRecording> loaded = PointerRecording::Load(temp / "run.rec", error);
  ASSERT_TRUE(loaded) << error;
  // Only the four accepted events are in the file, so the refused ones left no trace that would
  // make loading fail.
  EXPECT_EQ(loaded->Events(), recorder.Recording().Events());

  PointerReplayer replayer(*loaded);
  // The frame of the last event, 9, not the number of events or frames with input.
  EXPECT_EQ(replayer.LastFrame(), 9);
  EXPECT_TRUE(replayer.EventsAt(0).empty());
  EXPECT_TRUE(replayer.EventsAt(1).empty());
  // Frames are asked for in rising order, as a run would do. Events of one frame come together, in
  // the order they were recorded.
  const auto two = replayer.EventsAt(2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].kind, Kind::Down);
  EXPECT_EQ(two[1].kind, Kind::Move);
  EXPECT_TRUE(replayer.EventsAt(2).empty());  // each event is handed out once
  // Frame 5 is never asked for: its event is passed over, not handed out late.
  EXPECT_TRUE(replayer.EventsAt(6).empty());
  EXPECT_EQ(replayer.Skipped(), 1u);
  // The event on frame 9 is still waiting; skipped events count as dealt with, so the replay is
  // finished as soon as that one is handed out.
  EXPECT_FALSE(replayer.Finished());
  ASSERT_EQ(replayer.EventsAt(9).size(), 1u);
  EXPECT_TRUE(replayer.Finished());
  EXPECT_TRUE(PointerReplayer(PointerRecording()).Finished());
}

// An empty string means the recording fits the run. Screen, seed, level count and start level each
// have to agree, except that a version 1 header is not held to its start level: recorded with 1,
// it still fits a run that starts from 9.
TEST(PointerRecording, ReplaysOnlyInARunSetUpLikeTheRecordedOne) {
  const RecordingHeader recorded = Header(540, 960, 7, 3);
  struct Case {
    RecordingHeader run;
    std::string mismatch;
  };
  // In the third row both the screen and the seed differ, and both are reported in one text,
  // joined by "; ", so the user can correct everything at once.
  const Case cases[] = {
      {recorded, ""},
      {Header(720, 1280, 7, 3),
       "the recording was made on a 540x960 screen, this run has 720x1280"},
      {Header(540, 961, 8, 3),
       "the recording was made on a 540x960 screen, this run has 540x961; the recording was made "
       "with seed 7, this run has seed 8"},
      {Header(540, 960, 7, 1), "the recording was made for 3 levels, this run plays 1"},
      {Header(540, 960, 7, 3, 4),
       "the recording was made from stored level 1, this run starts from level 4 (replay with a "
       "fresh --data-dir)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplayMismatch(recorded, c.run), c.mismatch);
  // The advice depends on the recorded level. Level 1 is what a fresh data folder gives, but a
  // recording from level 6 needs a folder that already stores level 6.
  EXPECT_EQ(ReplayMismatch(Header(540, 960, 7, 3, 6), Header(540, 960, 7, 3, 1)),
            "the recording was made from stored level 6, this run starts from level 1 (replay "
            "with a --data-dir whose stored level is 6)");
  // A version 1 recording does not know its start level: any will do.
  EXPECT_EQ(ReplayMismatch(Header(540, 960, 7, 3, 1, 1), Header(540, 960, 7, 3, 9)), "");
}

}  // namespace
}  // namespace app
