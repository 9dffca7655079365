// The built-in player's hands on the headless host: a PointerSink that hands each event to the
// host as the next frame's input, the one sink the autoplay run and the whole-level tests share.
//
// Positions left or below the screen are clamped onto it, as a finger's would be. A filter, when
// given, sees every event after clamping and before the host does (the run's recorder), and may
// hold one back: then the host never gets it either, so a run and its replay see the same input.
//
//   HostPointer pointer(host);
//   AutoPlayer player(pointer, seed);
#pragma once

#include <functional>

#include "game/scene/auto_player.h"
#include "platform/math/rotation.h"

namespace platform {
class HeadlessHost;
}  // namespace platform

namespace game {

class HostPointer final : public PointerSink {
 public:
  enum class Action { Down, Move, Up };
  // True to let the event through to the host.
  using Filter = std::function<bool(Action action, platform::Vector2 position)>;

  explicit HostPointer(platform::HeadlessHost& host, Filter filter = nullptr)
      : host_(host), filter_(std::move(filter)) {}

  void Down(platform::Vector2 position) override { Send(Action::Down, position); }
  void Move(platform::Vector2 position) override { Send(Action::Move, position); }
  void Up(platform::Vector2 position) override { Send(Action::Up, position); }

  // Clamps `position`, asks the filter, and hands the event to the host.
  void Send(Action action, platform::Vector2 position);

 private:
  platform::HeadlessHost& host_;
  Filter filter_;
};

}  // namespace game
