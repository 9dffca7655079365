/*
 * Drives an engine it owns by calling Frame() with the same time step each time. The input methods
 * only queue events, so their effect shows once a later step runs a frame. Screen changes, by
 * contrast, are written straight to the engine's ScreenInfo.
 */
#include "platform/host/headless_host.h"

#include "platform/math/random.h"

namespace platform {

HeadlessHost::HeadlessHost(HostSettings settings)
    : settings_(settings), engine_(std::make_unique<platform::Engine>()) {
  // Seeded before a scene can be loaded through this host, so scene building already draws from
  // the chosen seed.
  Random::InitState(settings_.seed);
  SetScreenSize(settings_.width, settings_.height);
}

HeadlessHost::~HeadlessHost() = default;

bool HeadlessHost::LoadScene(const std::string& name) {
  return engine_->Scenes().LoadNow(name, engine_->GetWorld());
}

void HeadlessHost::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Frame(settings_.timeStep);
}

// The test follows each frame, so a condition that already holds still costs one frame; with
// maxFrames at 0 it is not called.
bool HeadlessHost::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    engine_->Frame(settings_.timeStep);
    if (done()) return true;
  }
  return false;
}

void HeadlessHost::StepSeconds(double seconds) {
  // The small slack keeps a clock that rounding left just short of the target from costing an
  // extra frame. Zero or negative seconds run no frame.
  double end = engine_->Clock().unscaledTime + seconds - 1e-9;
  while (engine_->Clock().unscaledTime < end) engine_->Frame(settings_.timeStep);
}

namespace {
// The button field keeps its default of 0, which makes pointer events act on mouse button 0.
InputEvent Event(InputEvent::Type type, Vector2 position, int finger = 0) {
  InputEvent e;
  e.type = type;
  e.position = position;
  e.fingerId = finger;
  return e;
}
}  // namespace

void HeadlessHost::PointerDown(Vector2 p) {
  engine_->QueueInput(Event(InputEvent::Type::PointerDown, p));
  engine_->QueueInput(Event(InputEvent::Type::TouchDown, p));
}
void HeadlessHost::PointerMove(Vector2 p) {
  engine_->QueueInput(Event(InputEvent::Type::PointerMove, p));
  engine_->QueueInput(Event(InputEvent::Type::TouchMove, p));
}
void HeadlessHost::PointerUp(Vector2 p) {
  engine_->QueueInput(Event(InputEvent::Type::PointerUp, p));
  engine_->QueueInput(Event(InputEvent::Type::TouchUp, p));
}
void HeadlessHost::TouchDown(int id, Vector2 p) {
  engine_->QueueInput(Event(InputEvent::Type::TouchDown, p, id));
}
void HeadlessHost::TouchMove(int id, Vector2 p) {
  engine_->QueueInput(Event(InputEvent::Type::TouchMove, p, id));
}
void HeadlessHost::TouchUp(int id, Vector2 p) {
  engine_->QueueInput(Event(InputEvent::Type::TouchUp, p, id));
}
void HeadlessHost::KeyDown(KeyCode key) {
  InputEvent e;
  e.type = InputEvent::Type::KeyDown;
  e.key = key;
  engine_->QueueInput(e);
}
void HeadlessHost::KeyUp(KeyCode key) {
  InputEvent e;
  e.type = InputEvent::Type::KeyUp;
  e.key = key;
  engine_->QueueInput(e);
}

// Also resets the safe area to the full screen, so call SetSafeArea after this, not before.
void HeadlessHost::SetScreenSize(int width, int height) {
  ScreenInfo& screen = engine_->Screen();
  screen.width = width;
  screen.height = height;
  screen.safeX = 0;
  screen.safeY = 0;
  screen.safeWidth = static_cast<float>(width);
  screen.safeHeight = static_cast<float>(height);
}

void HeadlessHost::SetSafeArea(float x, float y, float width, float height) {
  ScreenInfo& screen = engine_->Screen();
  screen.safeX = x;
  screen.safeY = y;
  screen.safeWidth = width;
  screen.safeHeight = height;
}

}  // namespace platform
