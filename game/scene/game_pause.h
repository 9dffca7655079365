// Holds the game still while a panel covers it: the time scale at 0, no press on the 3D scene
// reaching a tool (the collider pointer events off) and every sound that was playing paused.
// Release puts back the time scale that was in force and resumes exactly the sounds it paused.
//
// Each playing source is paused once; every pooled record on it is held as paused, so none of
// them is handed out for a new sound while the game waits (a tap sound in the panel takes a
// free voice). A pause still held when it is destroyed is released.
#pragma once

#include <vector>

namespace game {

class SoundManagerClip;

class GamePause {
 public:
  GamePause() = default;
  // A copy (a component cloned by instantiation) starts without holding anything.
  GamePause(const GamePause&) {}
  GamePause& operator=(const GamePause&) = delete;
  ~GamePause() { Release(); }

  bool Held() const { return held_; }
  void Hold();
  void Release();

 private:
  bool held_ = false;
  float timeScale_ = 1.0f;
  std::vector<SoundManagerClip*> paused_;
};

}  // namespace game
