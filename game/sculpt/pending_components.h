// The draggable tool, the tool's collider probe, the face model and the game manager as the
// guide-line and culling steps use them.
//
// Each comes from its own header once that header is on this branch; until then this file holds
// the smallest stand-in with the same names and the members these steps touch, so the steps build
// and their tests run. A stand-in drags in its depth plane with no hold delay and no snapping,
// probes with a ray or a box sweep, and records the expression the face model was asked to play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/game_step.h"
#include "platform/events/event.h"
#include "platform/host/engine.h"
#include "platform/math/rotation.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/texture2d.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/transform.h"

#if __has_include("game/flow/dragable_model.h")
#include "game/flow/dragable_model.h"
#else
namespace game {
class DragableModel : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
  platform::Event<int32_t> OnDrag;
  bool InDrag = false;
  bool CanHandle = false;
  bool Enable = true;

  platform::Vector3 GetMousePos(float depth) const {
    platform::Vector2 p = platform::Engine::Current()->Input().MousePosition();
    return platform::Camera::Main()->ScreenToWorldPoint(platform::Vector3(p.x, p.y, depth));
  }

 protected:
  void OnEnable() override { CanHandle = false; }
  void OnPointerPressed() override {
    if (!Enable) return;
    platform::Transform* t = GetTransform();
    recordZPos_ = t->Position().z;
    recordZ_ = glm::length(platform::Camera::Main()->GetTransform()->Position() - t->Position());
    offset_ = t->Position() - GetMousePos(recordZ_);
    offset_.z = 0;
    InDrag = true;
    CanHandle = true;
    OnDrag.Raise(0);
  }
  void OnPointerDragged() override {
    if (!Enable) return;
    platform::Vector3 p = GetMousePos(recordZ_);
    GetTransform()->SetPosition(platform::Vector3(p.x, p.y, recordZPos_) + offset_);
    if (CanHandle) OnDrag.Raise(1);
  }
  void OnPointerReleased() override {
    if (!Enable) return;
    InDrag = false;
    CanHandle = false;
    OnDrag.Raise(2);
  }

 private:
  float recordZPos_ = 0;
  float recordZ_ = 0;
  platform::Vector3 offset_{0, 0, 0};
};
}  // namespace game
#endif

#if __has_include("game/sculpt/collider_cast_trigger.h")
#include "game/sculpt/collider_cast_trigger.h"
#else
namespace game {
enum class CastType : int32_t { Point = 0, Box = 1, Capsule = 2, Sphere = 3 };
class ColliderCastTrigger : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
  uint32_t m_layerMask = platform::Physics::kDefaultRaycastLayers;
  CastType m_castType = CastType::Point;
  float dir = 0.3f;

  bool CastCollider(platform::RaycastHit& hit) const {
    platform::Transform* t = GetTransform();
    std::optional<platform::RaycastHit> found;
    if (m_castType == CastType::Point) {
      found = platform::Physics::Raycast(t->Position(), t->Forward(), dir, m_layerMask);
    } else if (m_castType == CastType::Box) {
      if (auto* box = GetComponent<platform::BoxCollider>()) {
        platform::Vector3 s = box->Size() * t->LocalScale();
        found = platform::Physics::BoxCast(box->GetBounds().center, s * 0.5f, t->Forward(),
                                           t->Rotation(), dir, m_layerMask);
      }
    }
    hit = found ? *found : platform::RaycastHit{};
    return found.has_value();
  }
};
}  // namespace game
#endif

#if __has_include("game/flow/player_control.h")
#include "game/flow/player_control.h"
#else
namespace game {
class PlayerControl : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
  static PlayerControl* Instance() { return instance_.Get(); }

  std::vector<platform::Handle<platform::Transform>> CullingEyeBrows;
  platform::Handle<platform::Texture2D> DetailTexture;
  std::vector<std::string> Played;  // stand-in only: the expressions asked for, in order

  void Play(const std::string& anim) { Played.push_back(anim); }
  bool IsPlaying(const std::string& anim) const { return !Played.empty() && Played.back() == anim; }
  void RemoveCull() {
    for (auto& root : CullingEyeBrows) {
      if (root) root->GetGameObject()->SetActive(false);
    }
  }
  void DoRotate(DragableModel* pTarget, float offset) {
    (void)pTarget;
    (void)offset;
  }

 protected:
  void Awake() override {
    if (!instance_) instance_ = this;
  }

 private:
  inline static platform::Handle<PlayerControl> instance_;
};
}  // namespace game
#endif

#if __has_include("game/flow/game_manager.h")
#include "game/flow/game_manager.h"
#else
namespace game {
class GameManager : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
  static GameManager* instance() { return instance_.Get(); }
  std::vector<GameStep> StepList;

 protected:
  void Awake() override {
    if (!instance_) instance_ = this;
  }

 private:
  inline static platform::Handle<GameManager> instance_;
};
}  // namespace game
#endif
