#include "game/flow/player_control.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <string>

#include "game/capture/texture_tool.h"
#include "game/capture/velt_shot.h"
#include "game/flow/game_action.h"
#include "game/flow/level_data.h"
#include "platform/animation/animator.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/paint/paintable_texture.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/mesh_shape.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/texture2d.h"
#include "platform/routines/routine.h"
#include "platform/routines/wait.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "platform/ui/screen.h"

namespace game {

namespace {

platform::Handle<PlayerControl>& Registered() {
  static platform::Handle<PlayerControl> instance;
  return instance;
}

constexpr float kPhotoAspect = 1.3f;       // height over width on tall screens
constexpr float kPhotoWideAspect = 0.77f;  // width over height on wide screens
constexpr float kStartPhotoDelay = 0.2f;
constexpr float kFacingYaw = 180.0f;

}  // namespace

PlayerControl::PlayerControl(const PlayerControl& other)
    : platform::Behaviour(other),
      FinalColor(other.FinalColor),
      CullingEyeBrows(other.CullingEyeBrows),
      FinalEyeBrows(other.FinalEyeBrows),
      Anim(other.Anim),
      BodyCollider(other.BodyCollider),
      m_Body(other.m_Body),
      m_Hair(other.m_Hair),
      m_Head(other.m_Head),
      eyebrowRatio(other.eyebrowRatio) {}

PlayerControl::~PlayerControl() = default;

PlayerControl* PlayerControl::Instance() {
  return Registered().Get();
}

void PlayerControl::Awake() {
  platform::Handle<PlayerControl>& instance = Registered();
  if (instance && instance.Get() != this) {
    platform::Destroy(this);
    return;
  }
  instance = this;
  registered_ = true;
  GameAction::GameStep.Subscribe(this, &PlayerControl::OnTriggerStep);
}

void PlayerControl::OnDestroy() {
  DetailTexture.reset();
  if (Registered().Get() == this) Registered() = nullptr;
  if (registered_) GameAction::GameStep.Unsubscribe(this, &PlayerControl::OnTriggerStep);
  registered_ = false;
}

void PlayerControl::InitRole(const LevelData& pData) {
  eyebrowRatio = pData.EyeBrowRatio;
  DetailTexture =
      TextureTool::Create(kDetailTextureSize, kDetailTextureSize, platform::Color(0, 0, 0, 0));

  if (m_Body) {
    // Element 0 becomes the level's skin; element 1 stays what the scene gave the body.
    if (platform::Material* skin = pData.SkinMaterial.Get().Get()) {
      std::vector<platform::Material*> materials = m_Body->GetMaterials();
      if (materials.size() < 2) {
        platform::Log::Error(
            platform::Format("PlayerControl->InitRole: body [{0}] has {1} materials, expected two",
                             m_Body->GetGameObject()->Name(), materials.size()));
      }
      m_Body->AdoptMaterial(0, std::make_unique<platform::Material>(*skin));
    } else {
      platform::Log::Error(platform::Format(
          "PlayerControl->InitRole: skin material [{0}] NOT found", pData.SkinMaterial.Path()));
    }
    if (platform::Material* bodyMaterial = m_Body->GetMaterial()) {
      bodyMaterial->SetTexture("_Detail", DetailTexture.get());
    }
  } else {
    platform::Log::Error("PlayerControl->InitRole: the face model has no body");
  }

  if (platform::Material* hair = pData.HairMaterial.Get().Get()) {
    if (m_Hair) m_Hair->AdoptMaterial(0, std::make_unique<platform::Material>(*hair));
  } else {
    platform::Log::Error(platform::Format("PlayerControl->InitRole: hair material [{0}] NOT found",
                                          pData.HairMaterial.Path()));
  }

  if (platform::Material* brow = pData.EyebrowMaterial.Get().Get()) {
    // The strands keep the old instance's handle until they are given the new one just below.
    finalEyebrowMaterial = std::make_unique<platform::Material>(*brow);
    for (const auto& root : CullingEyeBrows) {
      if (root) SetTargetMaterial(root->GetGameObject(), finalEyebrowMaterial.get());
    }
    for (const auto& root : FinalEyeBrows) {
      if (root) SetTargetMaterial(root->GetGameObject(), finalEyebrowMaterial.get());
    }
  } else {
    platform::Log::Error(platform::Format(
        "PlayerControl->InitRole: eyebrow material [{0}] NOT found", pData.EyebrowMaterial.Path()));
  }

  if (std::find(pData.Steps.begin(), pData.Steps.end(), GameStep::Culling) == pData.Steps.end()) {
    RemoveCull();
  }
}

void PlayerControl::SetTargetMaterial(platform::GameObject* target, platform::Material* mat) {
  if (target == nullptr) return;
  for (platform::Renderer* renderer : target->GetComponentsInChildren<platform::Renderer>(false)) {
    if (renderer->GetGameObject()->ActiveInHierarchy()) renderer->SetMaterial(mat);
  }
}

void PlayerControl::RemoveCull() {
  for (const auto& root : CullingEyeBrows) {
    if (root) root->GetGameObject()->SetActive(false);
  }
}

void PlayerControl::OnTriggerStep(GameStep step) {
  const bool toolStep =
      step == GameStep::Culling || step == GameStep::Microblading || step == GameStep::Cream;
  // Off until the rebake below is done (set once: turning the collider off and on again takes
  // it out of the physics world and puts it back).
  if (BodyCollider) BodyCollider->SetEnabled(false);
  rebakeStage_ = RebakeStage::None;
  if (step == GameStep::Start) {
    for (const auto& root : FinalEyeBrows) {
      if (root) ShowRatioChildren(root.Get(), eyebrowRatio);
    }
    // The photo shows the thinned brows; the call dies with this component. The first level
    // warms the capture up now, in the start's frame, so that its photo does not stall.
    VeltShot::WarmUpScreenShotWithRectaa(
        PhotoRect(platform::Screen::Width(), platform::Screen::Height()), PhotoCamera());
    platform::Handle<PlayerControl> self(this);
    platform::Tweens::DelayedCall(kStartPhotoDelay, [self] {
      if (self) self->TakePhotoOverFrames(&PlayerControl::StartTexture);
    }).SetTarget(this);
  } else if (toolStep && BodyCollider) {
    // The announcement's frame already starts the step's views and tools; the rebake's parts
    // run in the frames after it, one per frame.
    rebakeStage_ = RebakeStage::Pose;
    rebakeFrame_ = platform::Time::FrameCount();
  }
}

void PlayerControl::Update() {
  if (rebakeStage_ != RebakeStage::None && platform::Time::FrameCount() != rebakeFrame_) {
    ContinueRebake();
  }
}

void PlayerControl::ContinueRebake() {
  rebakeFrame_ = platform::Time::FrameCount();
  if (!BodyCollider) {
    rebakeStage_ = RebakeStage::None;
    return;
  }
  if (rebakeStage_ == RebakeStage::Pose && m_Body && BakedPoseMoves()) {
    m_Body->BakePositions(bakePositions_);
    rebakeStage_ = RebakeStage::Fit;
    return;
  }
  // The body's mesh changed since the pose was taken (or was never baked): the whole bake, now.
  if (rebakeStage_ != RebakeStage::Fit || !BakedPoseMoves() || !FitBakedPositions()) {
    ReBakeCollider();
  }
  rebakeStage_ = RebakeStage::None;
  BodyCollider->SetEnabled(true);
}

void PlayerControl::ShowRatioChildren(platform::Transform* target, float hideRatio) {
  if (target == nullptr) return;
  const int childCount = target->ChildCount();
  // A ratio above 1 cannot hide more children than there are (the draw would never end).
  const int n =
      std::min(platform::Mathf::RoundToInt(static_cast<float>(childCount) * hideRatio), childCount);
  if (n <= 0) return;
  std::vector<bool> drawn(static_cast<size_t>(childCount), false);
  for (int hidden = 0; hidden < n;) {
    const int index = platform::Random::Range(0, childCount);
    if (drawn[static_cast<size_t>(index)]) continue;
    drawn[static_cast<size_t>(index)] = true;
    target->GetChild(index)->GetGameObject()->SetActive(false);
    ++hidden;
  }
}

void PlayerControl::ShowAllChildren(platform::Transform* target) {
  if (target == nullptr) return;
  for (int i = 0; i < target->ChildCount(); ++i)
    target->GetChild(i)->GetGameObject()->SetActive(true);
}

void PlayerControl::Play(std::string_view anim) {
  if (Anim) Anim->Play(anim, 0, 0.0f);
}

bool PlayerControl::IsPlaying(std::string_view anim) const {
  if (!Anim) return false;
  return Anim->GetCurrentAnimatorStateInfo(0).IsName(anim);
}

bool PlayerControl::BakedPoseMoves() const {
  if (!m_Body || !BodyCollider || !bakedMesh_) return false;
  const platform::Mesh* source = m_Body->SharedMesh();
  return source != nullptr && source == bakedSource_.Get() && source->Version() == bakedVersion_ &&
         BodyCollider->SharedMesh() == bakedMesh_.get();
}

bool PlayerControl::FitBakedPositions() {
  // The collider's pass over the positions gives the bounds.
  if (!BodyCollider->MoveVertices(bakePositions_)) return false;
  bakedMesh_->CopyVertices(bakePositions_);
  platform::Bounds bounds;
  bounds.SetMinMax(BodyCollider->Shape()->LocalMin(), BodyCollider->Shape()->LocalMax());
  bakedMesh_->SetBounds(bounds);
  return true;
}

void PlayerControl::ReBakeCollider() {
  if (!m_Body || !BodyCollider) return;
  platform::Mesh* source = m_Body->SharedMesh();
  // A pose of the body baked before only moves the vertices: the positions alone are posed and
  // the collider's tree refitted in place, with the triangles and uv it already holds. The
  // scratch array keeps its size from bake to bake, so a rebake allocates nothing.
  if (BakedPoseMoves()) {
    m_Body->BakePositions(bakePositions_);
    if (FitBakedPositions()) return;
  }
  auto mesh = std::make_unique<platform::Mesh>("BodyColliderMesh");
  m_Body->BakeMesh(*mesh);
  // The collider reads positions, triangles and uv; later bakes keep no normals up to date.
  mesh->SetNormals({});
  mesh->SetTangents({});
  BodyCollider->SetSharedMesh(mesh.get());
  bakedMesh_ = std::move(mesh);  // the collider now names the new mesh; the old one can go
  bakedSource_ = source;
  bakedVersion_ = source != nullptr ? source->Version() : 0;
}

void PlayerControl::ShowFinalEyebrow() {
  if (finalEyebrowMaterial) {
    finalEyebrowMaterial->SetMainColor(FinalColor);
    finalEyebrowMaterial->SetColor("_SColor", FinalColor);
  }
  for (const auto& root : FinalEyeBrows) ShowAllChildren(root.Get());
  if (m_Body) {
    // Painting on the skin stops, and the layers are not shown again this level: they go at
    // the end of the frame with their textures (4 MB each at the game's size, and as much again
    // in each of their GL copies). A disabled paintable texture leaves its slot to be cleared.
    for (platform::PaintableTexture* paint :
         m_Body->GetGameObject()->GetComponents<platform::PaintableTexture>()) {
      paint->SetEnabled(false);
      platform::Destroy(paint);
    }
  }
  if (platform::Material* body = BodyMaterial("ShowFinalEyebrow")) {
    body->SetTexture("_Detail01", nullptr);
    body->SetTexture("_Normal01", nullptr);
  }
}

platform::Rect PlayerControl::PhotoRect(int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float tall = kPhotoAspect * w;
  if (tall > h) {
    const float wide = kPhotoWideAspect * h;
    return platform::Rect((w - wide) * 0.5f, 0.0f, wide, h);
  }
  return platform::Rect(0.0f, (h - tall) * 0.5f, w, tall);
}

platform::Vector3 PlayerControl::PhotoCameraPosition(platform::Vector3 head, int width, int height,
                                                     float fieldOfView) {
  // The frame's plane lies at the face's front, about 4 cm before the head's centre.
  constexpr float kFrameDepth = 0.04f;
  const platform::Rect crop = PhotoRect(std::max(width, 1), std::max(height, 1));
  const float aspect =
      static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
  const float halfTan =
      std::tan(platform::Mathf::Deg2Rad * std::clamp(fieldOfView, 5.0f, 170.0f) * 0.5f);
  const float cropHeight = crop.height / static_cast<float>(std::max(height, 1));
  const float cropWidth = crop.width / static_cast<float>(std::max(width, 1));
  // A view at distance d shows 2 d tan(fov / 2) in height and `aspect` times that in width.
  const float distance = std::max(kPhotoFrameHeight / (2 * halfTan * cropHeight),
                                  kPhotoFrameWidth / (2 * halfTan * aspect * cropWidth));
  return {head.x, head.y + kPhotoFrameLift, head.z - kFrameDepth - distance};
}

platform::Camera* PlayerControl::PhotoCamera() {
  platform::Camera* main = platform::Camera::Main();
  if (main == nullptr) return nullptr;
  if (!photoCamera_) {
    platform::GameObject* object = platform::GameObject::Create("Photo Camera");
    photoCamera_ = platform::Handle<platform::Camera>(object->AddComponent<platform::Camera>());
    // Disabled: it draws only when a photo renders it, never to the screen.
    photoCamera_->SetEnabled(false);
  }
  platform::Camera* camera = photoCamera_.Get();
  camera->SetFieldOfView(main->FieldOfView());
  camera->SetNearClipPlane(main->NearClipPlane());
  camera->SetFarClipPlane(main->FarClipPlane());
  camera->SetBackgroundColor(main->BackgroundColor());
  camera->SetClearFlags(main->ClearFlags());
  camera->SetCullingMask(main->CullingMask());
  const platform::Transform* head = m_Head ? m_Head.Get() : GetTransform();
  camera->GetTransform()->SetPosition(
      PhotoCameraPosition(head->Position(), platform::Screen::Width(), platform::Screen::Height(),
                          main->FieldOfView()));
  camera->GetTransform()->SetRotation(platform::Quaternion(1, 0, 0, 0));
  return camera;
}

void PlayerControl::TakePhoto(std::unique_ptr<platform::Texture2D>& pTex) {
  const platform::Rect rect = PhotoRect(platform::Screen::Width(), platform::Screen::Height());
  pTex = VeltShot::GetScreenShotWithRectaa(rect, PhotoCamera());
}

namespace {

platform::Routine FinishPhoto(platform::Handle<PlayerControl> face,
                              std::shared_ptr<VeltShot::PendingShot> shot,
                              std::unique_ptr<platform::Texture2D> PlayerControl::*slot) {
  co_await platform::NextFrame();
  // One part of the photo a frame, then the read in the frame after the last.
  while (shot->DrawNextPart()) co_await platform::NextFrame();
  if (face) face.Get()->*slot = shot->Finish();
}

}  // namespace

void PlayerControl::TakePhotoOverFrames(std::unique_ptr<platform::Texture2D> PlayerControl::*pTex) {
  const platform::Rect rect = PhotoRect(platform::Screen::Width(), platform::Screen::Height());
  std::shared_ptr<VeltShot::PendingShot> shot =
      VeltShot::BeginScreenShotWithRectaa(rect, PhotoCamera());
  if (!shot) {
    (this->*pTex).reset();  // as TakePhoto leaves it when the capture is refused
    return;
  }
  StartRoutine(FinishPhoto(platform::Handle<PlayerControl>(this), std::move(shot), pTex));
}

float PlayerControl::TargetYaw(bool inDrag, float offset, float pointerX, float screenWidth) {
  if (!inDrag || screenWidth <= 0.0f) return kFacingYaw;
  return kFacingYaw + offset * platform::Mathf::Clamp01(1.2f * pointerX / screenWidth);
}

void PlayerControl::DoRotate(bool inDrag, float offset) {
  platform::Transform* head = m_Head ? m_Head.Get() : GetTransform();
  float pointerX = 0.0f;
  if (platform::Engine* engine = platform::Engine::Current()) {
    pointerX = engine->Input().MousePosition().x;
  }
  const float yaw =
      TargetYaw(inDrag, offset, pointerX, static_cast<float>(platform::Screen::Width()));
  head->SetLocalRotation(
      platform::QuatLerp(head->LocalRotation(),
                         platform::EulerToQuat(platform::Vector3(0.0f, yaw, 0.0f)), kRotateFactor));
}

platform::Material* PlayerControl::BodyMaterial(const char* operation) const {
  platform::Material* material = m_Body ? m_Body->GetMaterial() : nullptr;
  if (material == nullptr) {
    platform::Log::Error(
        platform::Format("PlayerControl->{0}: the face body has no material", operation));
  }
  return material;
}

void PlayerControl::ControlDetailAlpha(float ratio) {
  if (platform::Material* body = BodyMaterial("ControlDetailAlpha"))
    body->SetFloat("_DetailAlpha", ratio);
}

void PlayerControl::ControlMakeUpAlpha(float ratio) {
  if (platform::Material* body = BodyMaterial("ControlMakeUpAlpha")) {
    body->SetFloat("_MainTex2Alpha", ratio);
  }
}

void PlayerControl::SetDetailColor(const platform::Color& pColor) {
  if (platform::Material* body = BodyMaterial("SetDetailColor"))
    body->SetColor("_DetailColor", pColor);
}

}  // namespace game
