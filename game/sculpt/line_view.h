// A polyline drawn through the children of its object, in child order, with a blink animation.
//
// Needs a LineRenderer on the same object. Every frame the renderer's points are set to the
// children's world positions and m_Length to the polyline's length (0 for fewer than two
// points). The blink shows the line kBlinkSeconds and hides it kBlinkSeconds, over and over,
// until StopBlink;
// the renderer keeps the state it had when the blink stopped. Deactivating the object stops the
// blink too, and a later PlayBlink starts it afresh.
#pragma once

#include <memory>

#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/scene/behaviour.h"

namespace game {

class LineView : public platform::Behaviour {
 public:
  static constexpr double kBlinkSeconds = 0.4;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<platform::Material> m_Material;
  float width = 0.01f;
  platform::Handle<platform::LineRenderer> _renderer;
  float m_Length = 0.0f;
  platform::RoutineHandle animCoroutine;

  // The transform of child `index` (point `index`), or null when there is no such child.
  platform::Transform* GetPoint(int index) const;
  // Puts points 0 and 1 at `pPosition` and draws a two-point line there.
  void ResetLine(platform::Vector3 pPosition);
  // Activates the object if needed and starts the blink unless it is already running.
  void PlayBlink();
  // Stops a running blink; nothing happens without one.
  void StopBlink();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  platform::Routine Blink();
};

}  // namespace game
