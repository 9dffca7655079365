/*
 * Detaches or destroys scene objects, reads the first current touch, and parses dates strictly
 * against a pattern. The parser walks the pattern in runs of equal letters while one position
 * moves through the value; the small helpers below measure each run and read its digits. The first
 * mismatch stops the walk, and calendar limits are checked once at the end, when every field is
 * known.
 */
#include "game/common/tool_unit.h"

#include <cassert>
#include <chrono>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/scene/world.h"
#include "platform/ui/event_system.h"

namespace game {

using platform::Transform;

void ToolUnit::RemoveAllChildrenImmediate(Transform* obj) {
  if (obj == nullptr) return;
  // The loop works on a copy, because detaching a child changes the parent's own list of children.
  const std::vector<Transform*> children = obj->Children();
  for (Transform* child : children) {
    // Destruction waits for the end of the frame, so without this detach the parent would still
    // show the child until then.
    child->SetParent(nullptr, true);
    platform::Destroy(child->GetGameObject());
  }
}

void ToolUnit::DestroyGameObject(platform::GameObject* obj) {
  if (obj != nullptr) platform::Destroy(obj);
}

uint32_t ToolUnit::TimeSeed() {
  // The cast keeps the low 32 bits of the tick count. Two calls within one clock tick give the
  // same seed, and so the same RandomSort order.
  return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

platform::Vector2 ToolUnit::TouchPosition() {
  platform::Engine* engine = platform::Engine::Current();
  assert(engine != nullptr && engine->Input().TouchCount() > 0 &&
         "ToolUnit::TouchPosition needs a current touch");
  return engine->Input().GetTouch(0).position;
}

bool ToolUnit::IsUITouched() {
  platform::Engine* engine = platform::Engine::Current();
  if (engine == nullptr || engine->Input().TouchCount() == 0) {
    platform::Log::Error("ToolUnit->IsUITouched: there is NO current touch");
    return false;
  }
  // The event system is asked by finger id, which need not equal the touch's index 0.
  return platform::EventSystem::Current().IsPointerOverGameObject(
      engine->Input().GetTouch(0).fingerId);
}

namespace {

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 to 12, since it indexes the table.
int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Reads between `minDigits` and `maxDigits` digits at `pos`.
bool ReadNumber(std::string_view value, size_t& pos, int minDigits, int maxDigits, int& out) {
  int digits = 0;
  int number = 0;
  // Reading is greedy up to `maxDigits`: with a limit of 2, "123" gives 12 and leaves the 3 for
  // the next token.
  while (digits < maxDigits && pos < value.size() && value[pos] >= '0' && value[pos] <= '9') {
    number = number * 10 + (value[pos] - '0');
    ++pos;
    ++digits;
  }
  out = number;
  return digits >= minDigits;
}

size_t RunLength(std::string_view format, size_t i) {
  size_t n = 1;
  while (i + n < format.size() && format[i + n] == format[i]) ++n;
  return n;
}

}  // namespace

// Fields that the pattern doesn't mention keep the DateTime defaults, so "HH:mm" alone yields a
// time on day 1 of month 1 of year 1.
std::optional<DateTime> ToolUnit::DecodeTime(std::string_view value, std::string_view format) {
  DateTime result;
  size_t pos = 0;
  bool ok = true;
  // A `break` below only leaves the switch; it is `ok` being false that ends this loop.
  for (size_t i = 0; ok && i < format.size();) {
    const char c = format[i];
    const size_t run = RunLength(format, i);
    int number = 0;
    switch (c) {
      case 'y':
        if (run == 4) {
          ok = ReadNumber(value, pos, 4, 4, number);
          result.year = number;
        } else if (run == 2) {
          ok = ReadNumber(value, pos, 2, 2, number);
          result.year = 2000 + number;
        } else {
          ok = false;
        }
        i += run;
        continue;
      case 'M':
      case 'd':
      case 'H':
      case 'm':
      case 's':
        if (run > 2) {
          ok = false;
          break;
        }
        ok = ReadNumber(value, pos, run == 2 ? 2 : 1, 2, number);
        (c == 'M'   ? result.month
         : c == 'd' ? result.day
         : c == 'H' ? result.hour
         : c == 'm' ? result.minute
                    : result.second) = number;
        i += run;
        continue;
      case 'f':
        if (run > 3) {
          ok = false;
          break;
        }
        ok = ReadNumber(value, pos, static_cast<int>(run), static_cast<int>(run), number);
        // The digits are a decimal fraction of a second, so short runs are scaled up: "5" under
        // `f` becomes 500 and "25" under `ff` becomes 250.
        for (size_t k = run; k < 3; ++k) number *= 10;
        result.millisecond = number;
        i += run;
        continue;
      case '\'': {
        const size_t end = format.find('\'', i + 1);
        if (end == std::string_view::npos) {
          ok = false;
          break;
        }
        const std::string_view literal = format.substr(i + 1, end - i - 1);
        // `substr` throws if `pos` is past the end. That can't happen here: `pos` overshoots only
        // in steps that also clear `ok`, which stops the loop.
        ok = value.substr(pos).starts_with(literal);
        pos += literal.size();
        i = end + 1;
        continue;
      }
      case '\\':
        if (i + 1 >= format.size()) {
          ok = false;
          break;
        }
        ok = pos < value.size() && value[pos] == format[i + 1];
        ++pos;
        i += 2;
        continue;
      default:
        ok = pos < value.size() && value[pos] == c;
        ++pos;
        ++i;
        continue;
    }
  }
  // Text left over after the pattern is a mismatch. The month test must stay ahead of DaysIn,
  // which relies on it; 2023-02-29 gets as far as DaysIn and fails there, against 28.
  ok = ok && pos == value.size() && result.year >= 1 && result.month >= 1 && result.month <= 12 &&
       result.day >= 1 && result.day <= DaysIn(result.year, result.month) && result.hour < 24 &&
       result.minute < 60 && result.second < 60;
  if (!ok) {
    platform::Log::Error(platform::Format(
        "ToolUnit->DecodeTime: [{0}] does NOT match the date format [{1}]", value, format));
    return std::nullopt;
  }
  return result;
}

}  // namespace game
