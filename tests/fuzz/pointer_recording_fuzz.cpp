// Pointer recordings read from any bytes: a recording that is accepted writes back to a text that
// reads again as the same recording, and replaying it hands out every event once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/pointer_recording.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::LogCapture quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<app::PointerRecording> recording =
      app::PointerRecording::Parse(text, "fuzz", error);
  if (!recording) {
    if (error.rfind("fuzz:", 0) != 0) __builtin_trap();  // every refusal names the file and line
    return 0;
  }
  const std::string written = recording->ToText();
  std::optional<app::PointerRecording> again = app::PointerRecording::Parse(written, "fuzz", error);
  if (!again || again->Header() != recording->Header() || again->Events() != recording->Events() ||
      again->ToText() != written) {
    __builtin_trap();
  }
  // Replay asking for two of every three distinct frames, then for the last one.
  app::PointerReplayer replayer(*recording);
  const std::vector<app::PointerEvent>& events = recording->Events();
  size_t handedOut = 0;
  size_t distinct = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    if (i > 0 && events[i - 1].frame == events[i].frame) continue;
    if (distinct++ % 3 == 2) continue;
    handedOut += replayer.EventsAt(events[i].frame).size();
  }
  if (!events.empty()) handedOut += replayer.EventsAt(replayer.LastFrame()).size();
  if (!replayer.Finished() || handedOut + replayer.Skipped() != events.size()) __builtin_trap();
  return 0;
}
