// Random values 0..count-1 without repeats: within one pass every value comes once, and the
// value just drawn never comes next, also across the turn to the next pass. The first pass after
// construction or Reset() draws all `count` values; each later pass draws count - 1 (the one drawn
// last is held back). Count 1 always gives 0; count <= 0 gives -1. Draws use the engine's
// random generator, so a seeded run repeats.
#pragma once

#include <vector>

namespace core {

class NonRepeatRandom {
 public:
  explicit NonRepeatRandom(int count);

  int Count() const { return _count; }
  // Draws the next value.
  int RandomId();
  // Starts a full pass again; the order of the values is not restored.
  void Reset();

 private:
  // Drawn values are parked just outside the active range [_firstIndex, _lastIndex).
  std::vector<int> _ids;
  int _count;
  int _firstIndex = 0;
  int _lastIndex = 0;
  bool _backward = false;
};

}  // namespace core
