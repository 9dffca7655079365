/*
 * Draws from a shrinking window over a shuffled index list, alternating between shrinking from the
 * back and growing from the front.
 */
#include "core/non_repeat_random.h"

#include "platform/math/random.h"

namespace core {

NonRepeatRandom::NonRepeatRandom(int count) : _count(count) {
  if (count <= 0) return;
  _ids.resize(count);
  for (int i = 0; i < count; ++i) _ids[i] = i;
  _firstIndex = 0;
  _lastIndex = count;
  _backward = false;
}

int NonRepeatRandom::RandomId() {
  if (_count <= 0) return -1;
  // With one value the turn below would leave an empty range to draw from.
  if (_count == 1) return _ids[0];
  const int a = platform::Random::Range(_firstIndex, _lastIndex);
  const int r = _ids[a];
  if (!_backward) {
    --_lastIndex;
    if (_lastIndex < 1) {
      _backward = true;
      // Index 0 holds the value just drawn, so the backward pass starts at 1: with count 3, it
      // draws two values.
      _firstIndex = 1;
      _lastIndex = _count;
    } else {
      _ids[a] = _ids[_lastIndex];
      _ids[_lastIndex] = r;
    }
  } else if (_firstIndex < _count - 1) {
    _ids[a] = _ids[_firstIndex];
    _ids[_firstIndex] = r;
    ++_firstIndex;
  } else {
    _backward = false;
    _firstIndex = 0;
    _lastIndex = _count - 1;
  }
  return r;
}

void NonRepeatRandom::Reset() {
  _backward = false;
  _firstIndex = 0;
  _lastIndex = _count;
}

}  // namespace core
