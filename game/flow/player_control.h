// The customer: the face model on the 3D head that every step works on.
//
// One per scene, reached through Instance(). At creation the first face model registers and
// listens to GameAction::GameStep; a second one destroys itself and does nothing more.
//
// Per level: InitRole dresses the head (instanced skin, hair and eyebrow materials, a fresh
// transparent overlay of kDetailTextureSize square for the traced guide lines) before the first
// announcement. The Start announcement thins the final brows by the level's ratio and takes the
// "before" photo kStartPhotoDelay later; Culling, Microblading and Cream rebake the body collider
// to the body's current pose over the next frames and switch it on when the rebake is done
// (until then it stays off, so no query sees a half-moved face; the tools slide in for longer
// than that before they can touch it); GuideLine and Final leave it off. The cream step
// swaps the painted strokes for the finished brow (ShowFinalEyebrow); the final step takes the
// "after" photo.
//
// Ownership: the overlay texture, the two photos, the shared eyebrow material and the collider's
// baked mesh belong to this component and die with it (a copy made by instantiation starts
// without them). Skin and hair instances are owned by their renderers.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/flow/game_step.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture2d.h"
#include "platform/scene/behaviour.h"

namespace platform {
class Animator;
class Camera;
class GameObject;
class MeshCollider;
class SkinnedMeshRenderer;
class Transform;
}  // namespace platform

namespace game {

struct LevelData;

class PlayerControl : public platform::Behaviour {
 public:
  static constexpr int kDetailTextureSize = 512;
  // Per-frame share of the way the head turns toward its target yaw.
  static constexpr float kRotateFactor = 0.1f;

  PlayerControl() = default;
  PlayerControl(const PlayerControl& other);
  ~PlayerControl() override;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  // The registered face model, or null.
  static PlayerControl* Instance();

  // Pigment chosen in the microblading step; transparent black until one is chosen.
  platform::Color FinalColor{0, 0, 0, 0};
  // Roots whose direct children are the stray hairs; the culling step shaves the first root's.
  std::vector<platform::Handle<platform::Transform>> CullingEyeBrows;
  // Roots whose direct children are the final eyebrow strands.
  std::vector<platform::Handle<platform::Transform>> FinalEyeBrows;
  // Expression state machine; may be empty.
  platform::Handle<platform::Animator> Anim;
  // "Before" photo (start of the level) and "after" photo (final step); null until taken.
  std::unique_ptr<platform::Texture2D> StartTexture;
  std::unique_ptr<platform::Texture2D> EndTexture;
  // Overlay for the traced guide lines, made by InitRole.
  std::unique_ptr<platform::Texture2D> DetailTexture;
  platform::Handle<platform::MeshCollider> BodyCollider;
  // The face body (two materials: skin first) and the hair.
  platform::Handle<platform::SkinnedMeshRenderer> m_Body;
  platform::Handle<platform::SkinnedMeshRenderer> m_Hair;
  // The transform DoRotate turns; this component's own transform when empty.
  platform::Handle<platform::Transform> m_Head;

  // The level's share of hidden final strands, copied by InitRole.
  float eyebrowRatio = 0.0f;
  // One instance of the level's eyebrow material, on every strand.
  std::unique_ptr<platform::Material> finalEyebrowMaterial;

  void InitRole(const LevelData& pData);
  // Handler of GameAction::GameStep.
  void OnTriggerStep(GameStep step);
  // Hides round-half-even(childCount x hideRatio) distinct direct children of `target`, drawn
  // with the engine's random generator (children already inactive may be drawn and count).
  static void ShowRatioChildren(platform::Transform* target, float hideRatio);
  // Makes every direct child of `target` active.
  static void ShowAllChildren(platform::Transform* target);
  // Every renderer on `target` or below whose object is active in the hierarchy now gets `mat`.
  static void SetTargetMaterial(platform::GameObject* target, platform::Material* mat);
  // Deactivates every stray-hair root.
  void RemoveCull();

  // Plays the animator's state `anim` on layer 0 from its start; nothing without an animator.
  void Play(std::string_view anim);
  // Whether layer 0's current state is `anim`; false without an animator.
  bool IsPlaying(std::string_view anim) const;

  // Bakes the body's current pose into a mesh of positions, triangles and uv (no normals) and
  // gives it to BodyCollider. The first bake makes the mesh; later ones of the same body mesh
  // move its vertices and refit the collider's tree without copying the triangles again.
  void ReBakeCollider();
  // Whether the rebake a tool step asked for is still under way (the collider is off until it
  // is done): the frame after the announcement poses the body, the next one moves the
  // collider's vertices and refits its tree, then switches the collider on.
  bool ColliderRebakePending() const { return rebakeStage_ != RebakeStage::None; }
  // Brows in FinalColor, every final strand shown, the body's paintable textures switched off
  // and the painted stroke layers "_Detail01" and "_Normal01" cleared.
  void ShowFinalEyebrow();

  // Replaces `pTex` with a centred portrait crop (kPhotoAspect) of the photo camera's view: a
  // camera like the main one, straight in front of the head and far enough back that the crop
  // holds the whole head with its hair, from the crown to the chin (PhotoCameraPosition).
  void TakePhoto(std::unique_ptr<platform::Texture2D>& pTex);
  // The same photo spread over frames: recorded now, drawn a part a frame, read into the member
  // `pTex` (StartTexture or EndTexture) in the frame after the last part, so no frame pays for
  // the whole photo's drawing or waits for the GL (see VeltShot::BeginScreenShotWithRectaa). A face
  // deactivated or destroyed in between takes no photo.
  void TakePhotoOverFrames(std::unique_ptr<platform::Texture2D> PlayerControl::*pTex);
  // The crop TakePhoto reads on a width x height screen: full width on tall screens, full
  // height on wide ones.
  static platform::Rect PhotoRect(int width, int height);
  // Where the photo camera stands for a width x height screen and a vertical field of view, for a
  // head centred at `head`: on the head's axis, as close as lets PhotoRect's crop hold the frame
  // of a customer's head and hair (kPhotoFrameWidth x kPhotoFrameHeight at the face's depth).
  static platform::Vector3 PhotoCameraPosition(platform::Vector3 head, int width, int height,
                                               float fieldOfView);
  static constexpr float kPhotoFrameWidth = 0.22f;
  static constexpr float kPhotoFrameHeight = 0.29f;
  // The frame's centre above the head's: the hair's top (about 0.10 over the centre) and the chin
  // (about 0.11 under it) sit about equally far from the frame's edges, the collar showing below.
  static constexpr float kPhotoFrameLift = 0.002f;

  // Eases the head toward yaw kFacingYaw + offset x clamp01(1.2 x pointer x / screen width)
  // while the tool is held, else toward kFacingYaw, by kRotateFactor of the way per call. Any tool
  // type with a bool InDrag (the draggable tools) will do; null counts as not held.
  template <class Tool>
  void DoRotate(const Tool* pTarget, float offset) {
    DoRotate(pTarget != nullptr && pTarget->InDrag, offset);
  }
  void DoRotate(bool inDrag, float offset);
  // The yaw DoRotate eases toward, for a pointer at `pointerX` on a screen `screenWidth` wide.
  static float TargetYaw(bool inDrag, float offset, float pointerX, float screenWidth);

  // Body's first material: "_DetailAlpha", "_MainTex2Alpha", "_DetailColor".
  void ControlDetailAlpha(float ratio);
  void ControlMakeUpAlpha(float ratio);
  void SetDetailColor(const platform::Color& pColor);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class RebakeStage { None, Pose, Fit };
  // Whether the body's mesh is the one baked last, so a rebake only moves the vertices.
  bool BakedPoseMoves() const;
  // Moves the collider's vertices and the baked mesh to bakePositions_; false when the collider
  // refused them (the caller then bakes the whole mesh).
  bool FitBakedPositions();
  // Runs the next part of a pending rebake; the last one switches the collider on.
  void ContinueRebake();

  platform::Material* BodyMaterial(const char* operation) const;

  // The photo camera, made on the first photo and placed for the screen at each one; the main
  // camera when the scene has none to copy from.
  platform::Camera* PhotoCamera();

  bool registered_ = false;
  std::unique_ptr<platform::Mesh> bakedMesh_;
  platform::Handle<platform::Mesh> bakedSource_;  // the body mesh bakedMesh_ was baked from
  uint64_t bakedVersion_ = 0;                     // and its version then
  std::vector<platform::Vector3> bakePositions_;  // the posed positions of the last rebake
  RebakeStage rebakeStage_ = RebakeStage::None;
  uint64_t rebakeFrame_ = 0;  // the frame that ran the last part (or asked for the rebake)
  platform::Handle<platform::Camera> photoCamera_;
};

}  // namespace game
