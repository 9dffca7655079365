// A box-sweep demonstration: the object moves with the "Horizontal" and "Vertical" axes
// (m_Speed units per frame along its own x and z, not scaled by frame time) and, at every fixed
// step, sweeps its box collider forward up to m_MaxDistance against the default layers, keeping
// the result and logging "Hit : <object>" on a hit. The swept box's half extents are the
// collider's full size. It has no part in the game's flow.
#pragma once

#include <memory>

#include "platform/physics/box_collider.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/behaviour.h"

namespace game {

class Example : public platform::Behaviour {
 public:
  Example() = default;
  // Copies the fields; the copy registers its own fixed-step hook when enabled.
  Example(const Example& other)
      : platform::Behaviour(other),
        m_MaxDistance(other.m_MaxDistance),
        m_Speed(other.m_Speed),
        m_HitDetect(other.m_HitDetect),
        m_Collider(other.m_Collider),
        m_Hit(other.m_Hit) {}
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  float m_MaxDistance = 0.0f;
  float m_Speed = 0.0f;
  bool m_HitDetect = false;
  platform::Handle<platform::BoxCollider> m_Collider;
  platform::RaycastHit m_Hit;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void FixedStep();

  int fixedHook_ = 0;
};

}  // namespace game
