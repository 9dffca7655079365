#include "game/scene/main_game_scene.h"

#include <string>
#include <vector>

#include "game/audio/background_music.h"
#include "game/audio/tool_sound.h"
#include "game/content/content_library.h"
#include "game/content/salon_lights.h"
#include "game/flow/body_blend_shapes.h"
#include "game/flow/dragable_model.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_data.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_control.h"
#include "game/scene/ad_breaks.h"
#include "game/scene/camera_framing.h"
#include "game/scene/customer_look.h"
#include "game/scene/gallery_recorder.h"
#include "game/scene/main_game_hud.h"
#include "game/scene/rating_hud.h"
#include "game/scene/settings_panel.h"
#include "game/sculpt/collider_cast_trigger.h"
#include "game/sculpt/guide_line_control.h"
#include "game/sculpt/guide_line_templet.h"
#include "game/sculpt/hand_anim.h"
#include "game/sculpt/line_view.h"
#include "game/sculpt/sculptable_mesh.h"
#include "game/steps/common_step_view.h"
#include "game/steps/cream_hint.h"
#include "game/steps/cream_step.h"
#include "game/steps/cull_step.h"
#include "game/steps/final_step.h"
#include "game/steps/guide_line_step.h"
#include "game/steps/microblading_step.h"
#include "game/steps/start_step.h"
#include "game/ui/ui_manager.h"
#include "platform/ads/ad_service.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/painter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/child_mesh_batch.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/texture2d.h"
#include "platform/render/virtual_camera.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template.h"
#include "platform/scene/transform.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Handle;
using platform::Transform;
using platform::Vector3;

// The rig: the main camera at the origin looking along +z; the head faces it from 0.46 away.
constexpr float kFieldOfView = 37.0f;
constexpr Vector3 kHeadPosition{0.0f, -0.01f, 0.46f};
// Where each step's virtual camera looks from (world, under the unrotated camera root). The
// cream camera starts over the middle of the face and the step slides it to x 0.03.
struct StepCamera {
  GameStep step;
  Vector3 position;
};
constexpr StepCamera kStepCameras[] = {
    {GameStep::Start, {0.0f, 0.0f, 0.0f}},
    {GameStep::GuideLine, {0.02f, 0.004f, 0.13f}},
    {GameStep::Culling, {0.022f, -0.002f, 0.12f}},
    {GameStep::Microblading, {0.024f, 0.003f, 0.15f}},
    {GameStep::Cream, {0.0f, 0.004f, 0.15f}},
    {GameStep::Final, {0.0f, -0.004f, 0.02f}},
};
// Tools wait here, well off-screen, until their step brings them in.
constexpr float kParkedX = 1.0f;
// The pencil comes up from below the brow and turns into its working pose.
constexpr Vector3 kPencilStart{0.045f, -0.06f, 0.36f};
constexpr Vector3 kPencilStartEuler{-120.0f, 0.0f, 0.0f};
// The sponge's depth and height; the step slides it in along x.
constexpr Vector3 kSpongeRest{kParkedX, 0.0072f, 0.3742f};
// The knife paints thin strokes: a radius in the head's texture coordinates (about 0.4 mm).
constexpr float kStrokeRadius = 0.0022f;
constexpr int kPaintedLayerSize = 1024;
// The pencil's brush radius in VP units.
constexpr float kPencilBrushSize = 0.2f;
constexpr const char* kRazorSound = "sounds/razor";
constexpr const char* kBladeSound = "sounds/blade";
constexpr const char* kTapSound = "sounds/tap";

GameObject* Spawn(const char* path, Transform* parent) {
  Handle<platform::Template> source = platform::Resources::Load<platform::Template>(path);
  if (!source) {
    // The loader has said which path is missing; an empty object keeps the scene's shape.
    platform::Log::Error(std::string("MainGameScene->Build: NO template [") + path +
                         "], an empty object stands in for it");
    return GameObject::Create(path, parent);
  }
  return platform::Instantiate(source.Get(), parent);
}

Transform* Child(GameObject* root, const char* path) {
  Transform* found = root->GetTransform()->Find(path);
  if (found == nullptr) {
    platform::Log::Error(std::string("MainGameScene->Build: [") + root->Name() +
                         "] has NO child [" + path + "]");
  }
  return found;
}

void SetLayerOfChildren(Transform* root, int layer) {
  if (root == nullptr) return;
  for (int i = 0; i < root->ChildCount(); ++i) root->GetChild(i)->GetGameObject()->SetLayer(layer);
}

// A tool: its template under the tool root, a box collider fitted to its mesh for the pointer,
// the drag component, and a probe cast from its "probe" child. Parked and hidden.
struct Tool {
  GameObject* object = nullptr;
  DragableModel* drag = nullptr;
  GameObject* probe = nullptr;
  ColliderCastTrigger* cast = nullptr;
};

Tool MakeTool(const char* path, Transform* toolRoot, Vector3 position, CastType castType,
              uint32_t castMask) {
  Tool tool;
  tool.object = Spawn(path, toolRoot);
  tool.object->GetTransform()->SetLocalPosition(position);
  tool.object->AddComponent<platform::BoxCollider>();
  tool.drag = tool.object->AddComponent<DragableModel>();
  Transform* probe = Child(tool.object, "probe");
  tool.probe = probe != nullptr ? probe->GetGameObject()
                                : GameObject::Create("probe", tool.object->GetTransform());
  // The probe's own trigger box must not catch the presses meant for the tool.
  tool.probe->SetLayer(MainGameScene::kIgnorePointerLayer);
  tool.cast = tool.probe->AddComponent<ColliderCastTrigger>();
  tool.cast->m_castType = castType;
  tool.cast->m_layerMask = castMask;
  if (castType == CastType::Box)
    tool.cast->m_colliderInfo = tool.probe->GetComponent<platform::BoxCollider>();
  tool.object->SetActive(false);
  return tool;
}

void RideOnFace(DragableModel* drag, float hover) {
  drag->m_needRepairDepth = true;
  drag->repairLayer = 1u << MainGameScene::kFaceLayer;
  drag->repairOffset = Vector3(0.0f, 0.0f, hover);
}

platform::Camera* BuildRig() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->SetMainTagged(true);
  camera->SetFieldOfView(kFieldOfView);
  camera->SetNearClipPlane(0.01f);
  camera->SetFarClipPlane(5.0f);
  camera->SetBackgroundColor(platform::Color(0.95f, 0.85f, 0.87f, 1.0f));
  cameraObject->AddComponent<platform::CameraBrain>();

  content::AddSalonLights();

  Spawn("content/backdrop", nullptr);
  return camera;
}

// The customer: the head template with the face model on its root.
PlayerControl* BuildFace() {
  GameObject* head = Spawn("content/head", nullptr);
  head->GetTransform()->SetLocalPosition(kHeadPosition);
  head->GetTransform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
  auto* face = head->AddComponent<PlayerControl>();
  face->Anim = head->GetComponent<platform::Animator>();

  if (Transform* body = Child(head, content::HeadNames::kBody)) {
    GameObject* bodyObject = body->GetGameObject();
    bodyObject->SetLayer(MainGameScene::kFaceLayer);
    face->m_Body = bodyObject->GetComponent<platform::SkinnedMeshRenderer>();
    face->BodyCollider = bodyObject->GetComponent<platform::MeshCollider>();
    // The collider takes the face's baked pose while the level loads, so that the rebakes the
    // tool steps ask for only move its vertices and refit its tree; built at the first of them
    // instead, it stalled that step's first frame for tens of milliseconds. It stays off until
    // a tool step turns it on, as it was while it had no triangles. The physics world is made
    // now as well, not in the frame that first turns a collider on.
    if (face->BodyCollider && face->m_Body && face->m_Body->SharedMesh()) {
      face->ReBakeCollider();
      face->BodyCollider->SetEnabled(false);
    }
    platform::PhysicsWorld::Get();
    if (bodyObject->GetComponent<BodyBlendShapes>() == nullptr)
      bodyObject->AddComponent<BodyBlendShapes>();
    // The knife's strokes; the skin material raises their relief from their coverage.
    auto* strokes = bodyObject->AddComponent<platform::PaintableTexture>();
    strokes->Slot = "_Detail01";
    strokes->Width = strokes->Height = kPaintedLayerSize;
  }
  if (Transform* hair = Child(head, content::HeadNames::kHair)) {
    face->m_Hair = hair->GetGameObject()->GetComponent<platform::SkinnedMeshRenderer>();
  }
  for (const char* name : {content::HeadNames::kCullingRight, content::HeadNames::kCullingLeft}) {
    Transform* root = Child(head, name);
    if (root == nullptr) continue;
    SetLayerOfChildren(root, MainGameScene::kHairLayer);
    face->CullingEyeBrows.emplace_back(root);
    // One draw for the set: the hairs keep their objects, flags and colliders.
    root->GetGameObject()->AddComponent<platform::ChildMeshBatch>();
  }
  for (const char* name : {content::HeadNames::kFinalRight, content::HeadNames::kFinalLeft}) {
    if (Transform* root = Child(head, name)) {
      face->FinalEyeBrows.emplace_back(root);
      root->GetGameObject()->AddComponent<platform::ChildMeshBatch>();
    }
  }
  // Added after the face model, so it hears the start announcement after the face has dressed
  // the head with the level's materials.
  auto* look = head->AddComponent<CustomerLook>();
  look->Hair = face->m_Hair;
  look->StrayRoots = {Child(head, content::HeadNames::kCullingRight),
                      Child(head, content::HeadNames::kCullingLeft)};
  look->FinalRoots = {Child(head, content::HeadNames::kFinalRight),
                      Child(head, content::HeadNames::kFinalLeft)};
  return face;
}

// A dashed oval around the worked brow's stray hairs, shown in short levels.
GameObject* BuildRangeMarker(Transform* head) {
  GameObject* marker = GameObject::Create("RangeMarker", head);
  auto* line = marker->AddComponent<platform::LineRenderer>();
  line->SetUseWorldSpace(false);
  line->SetLoop(true);
  line->SetStartWidth(0.0009f);
  line->SetEndWidth(0.0009f);
  line->SetStartColor(platform::Color(1.0f, 0.45f, 0.6f, 0.9f));
  line->SetEndColor(platform::Color(1.0f, 0.45f, 0.6f, 0.9f));
  if (Handle<platform::Material> material =
          platform::Resources::Load<platform::Material>("materials/guide_line")) {
    line->SetMaterial(material.Get());
  }
  // Head-local: -x is the screen's right, +z toward the viewer; just in front of the brow skin.
  constexpr int kSegments = 48;
  std::vector<Vector3> points;
  for (int i = 0; i < kSegments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSegments;
    points.emplace_back(-0.037f + 0.031f * std::cos(a), 0.012f + 0.014f * std::sin(a), 0.079f);
  }
  line->SetPositions(std::move(points));
  marker->SetActive(false);
  return marker;
}

// The worked brow's guide lines under the head, driven by their control (returned).
GuideLineControl* BuildGuideLines(Transform* head, DragableModel* pen, HandAnim* hands) {
  GameObject* root = Spawn("content/guide_lines/right", head);
  Handle<platform::Material> lineMaterial =
      platform::Resources::Load<platform::Material>("materials/guide_line");
  auto templet = [&](const char* set) -> GuideLineTemplet* {
    Transform* group = Child(root, set);
    if (group == nullptr) return root->AddComponent<GuideLineTemplet>();
    auto* t = group->GetGameObject()->AddComponent<GuideLineTemplet>();
    for (int k = 0; k < group->ChildCount(); ++k) {
      auto* view = group->GetChild(k)->GetGameObject()->AddComponent<LineView>();
      view->m_Material = lineMaterial;
      view->width = 0.0012f;
      t->_lineViews.emplace_back(view);
    }
    return t;
  };
  GuideLineTemplet* normal = templet("Normal");
  // The shown lines blink one at a time; all start hidden.
  for (const Handle<LineView>& view : normal->_lineViews) view->GetGameObject()->SetActive(false);
  GuideLineTemplet* real = templet("Real");
  LineView* controlLine = nullptr;
  if (Transform* line = Child(root, "Control")) {
    controlLine = line->GetGameObject()->AddComponent<LineView>();
    controlLine->m_Material = lineMaterial;
    controlLine->width = 0.0014f;
  }
  auto* control = root->AddComponent<GuideLineControl>();
  control->Templet_Noraml = normal;
  control->Templet_Real = real;
  control->m_dragModel = pen;
  control->m_handAnim = hands;
  control->m_ControlLine = controlLine;
  for (int k = 0; k < real->LineCount(); ++k) {
    const std::string path = "textures/guide_marks/right_" + std::to_string(k);
    control->m_LineTextures.emplace_back(platform::Resources::Load<platform::Texture2D>(path));
  }
  root->SetActive(false);
  return control;
}

platform::VirtualCamera* MakeStepCamera(Transform* cameraRoot, GameStep step) {
  Vector3 position{0.0f, 0.0f, 0.0f};
  for (const StepCamera& entry : kStepCameras) {
    if (entry.step == step) position = entry.position;
  }
  GameObject* object = GameObject::Create("CM " + ToText(step), cameraRoot);
  object->GetTransform()->SetLocalPosition(position);
  auto* camera = object->AddComponent<platform::VirtualCamera>();
  camera->SetFieldOfView(kFieldOfView);
  camera->SetEnabled(false);
  return camera;
}

template <class Step>
Step* MakeStep(Transform* stepsRoot, Transform* cameraRoot) {
  Step* step = GameObject::Create("Step", stepsRoot)->template AddComponent<Step>();
  step->GetGameObject()->SetName(ToText(step->Step()) + "Step");
  step->TriggerCamera = MakeStepCamera(cameraRoot, step->Step());
  return step;
}

}  // namespace

void MainGameScene::Register(platform::SceneManager& scenes) {
  content::RegisterContentLibrary();
  LevelConfig::Register();
  scenes.Register(kName, [] { Build(); });
}

void MainGameScene::Build() {
  content::RegisterContentLibrary();
  // The (simulated, offline) ad service; set up once per run.
  platform::AdService::Initialize();
  platform::Camera* mainCamera = BuildRig();
  PlayerControl* face = BuildFace();
  Transform* head = face->GetTransform();
  GameObject* rangeMarker = BuildRangeMarker(head);

  // Every tool, the cream layer at its start and the hands hang from one unrotated root at the
  // world origin, so their local positions are world positions.
  Transform* toolRoot = GameObject::Create("Tools")->GetTransform();
  const uint32_t hairMask = 1u << kHairLayer;
  const uint32_t creamMask = 1u << kCreamLayer;
  const uint32_t faceMask = 1u << kFaceLayer;
  Tool pen = MakeTool("content/tools/guide_pen", toolRoot, {kParkedX, 0.0f, 0.382f},
                      CastType::Point, faceMask);
  Tool razor =
      MakeTool("content/tools/razor", toolRoot,
               {kParkedX, CullStep::kRazorLocalPosition.y, CullStep::kRazorLocalPosition.z},
               CastType::Box, hairMask);
  RideOnFace(razor.drag, MainGameScene::kRazorHover);
  razor.object->AddComponent<ToolSound>(kRazorSound, true);
  Tool knife = MakeTool("content/tools/knife", toolRoot, MicrobladingStep::kKnifeRestPosition,
                        CastType::Point, faceMask);
  RideOnFace(knife.drag, MainGameScene::kToolHover);
  knife.drag->m_needDelay = true;
  knife.object->AddComponent<ToolSound>(kBladeSound, false);
  // Read with the scene (the cache keeps them for later levels): a tool's first stroke and the
  // first button tap would otherwise decode their sound in the frame they start.
  for (const char* sound : {kRazorSound, kBladeSound, kTapSound}) {
    platform::Resources::Load<platform::AudioClip>(sound);
  }
  knife.drag->UIOffset = Vector3(0.0f, 0.0f, 0.0f);
  Tool pencil =
      MakeTool("content/tools/pencil", toolRoot, kPencilStart, CastType::Point, creamMask);
  pencil.object->GetTransform()->SetLocalEulerAngles(kPencilStartEuler);
  Tool sponge = MakeTool("content/tools/sponge", toolRoot, kSpongeRest, CastType::Point, creamMask);

  // The knife's hit point paints the strokes into the face's painted layers.
  auto* painter = knife.probe->AddComponent<platform::Painter>();
  painter->Radius = kStrokeRadius;
  painter->Hardness = 0.7f;
  painter->MaxDistance = 0.05f;
  painter->LayerMask = faceMask;
  Transform* knifeHead = Child(knife.object, "head");

  GameObject* hands = Spawn("content/hands", toolRoot);
  auto* handAnim = hands->AddComponent<HandAnim>();
  handAnim->leftHand = Child(hands, "LeftHand");
  handAnim->rightHand = Child(hands, "RightHand");
  hands->SetActive(false);

  GameObject* creamLayer = Spawn("content/cream_layer", toolRoot);
  creamLayer->GetTransform()->SetLocalPosition(CreamStep::kEntryLocalPosition);
  creamLayer->SetLayer(kCreamLayer);
  auto* sculptable = creamLayer->AddComponent<SculptableMesh>();
  creamLayer->SetActive(false);

  GameObject* puff = Spawn("content/puff", nullptr);
  puff->SetActive(false);

  GuideLineControl* guide = BuildGuideLines(head, pen.drag, handAnim);

  // The step components and their cameras.
  Transform* stepsRoot = GameObject::Create("Steps")->GetTransform();
  Transform* cameraRoot = GameObject::Create("Cameras")->GetTransform();
  MakeStep<StartStep>(stepsRoot, cameraRoot);
  auto* guideStep = MakeStep<GuideLineStep>(stepsRoot, cameraRoot);
  guideStep->m_guideLineControl = guide;

  auto* cull = MakeStep<CullStep>(stepsRoot, cameraRoot);
  cull->m_Razor = razor.drag;
  cull->m_castTrigger = razor.cast;
  cull->Effect = puff->GetComponent<platform::ParticleSystem>();
  cull->m_rangeDec = rangeMarker;

  HudParts hud = BuildHud();

  auto* blade = MakeStep<MicrobladingStep>(stepsRoot, cameraRoot);
  blade->m_hitPoint = knife.probe;
  blade->m_Knife = knife.drag;
  blade->m_knifeMaterial = platform::Resources::Load<platform::Material>("materials/knife_pigment");
  blade->m_ColorUIPanel = hud.colorPanel;
  blade->m_knifeHead = knifeHead;
  blade->m_nextButton = hud.bladeNextButton;
  blade->m_painter = painter;

  auto* cream = MakeStep<CreamStep>(stepsRoot, cameraRoot);
  cream->_sculptableMesh = sculptable;
  // A brush twice the component's default: ordinary zig-zags over the brow (three or four rows)
  // then reach every part of the layer, where the default's gaps between rows stalled the
  // build-up short of the switch.
  cream->m_brushSize = kPencilBrushSize;
  cream->m_pencil = pencil.drag;
  cream->m_HitPoint = pencil.cast;
  cream->m_sponge = sponge.drag;
  cream->m_spongeTrigger = sponge.cast;
  if (hud.creamHint) hud.creamHint->AddComponent<CreamHint>()->Step = cream;

  auto* finalStep = MakeStep<FinalStep>(stepsRoot, cameraRoot);
  finalStep->m_resultPopup = hud.resultPopup;
  finalStep->m_beforeImage = hud.beforeImage;
  finalStep->m_afterImage = hud.afterImage;
  finalStep->pNextButton = hud.resultNextButton;
  finalStep->IsWin = true;
  GameObject::Create("GalleryRecorder")->AddComponent<GalleryRecorder>()->finalStep = finalStep;
  if (hud.adBreaks) {
    hud.adBreaks->finalStep = finalStep;
    Handle<AdBreaks> breaks = hud.adBreaks;
    if (hud.settings) {
      hud.settings->OnAdsChanged = [breaks](bool on) {
        if (breaks) breaks->AdsSwitched(on);
      };
    }
  }

  BuildRating({guide, cull, blade, cream, finalStep}, hud);

  GameObject* managers = GameObject::Create("GameManager");
  auto* levels = managers->AddComponent<LevelManager>();
  levels->Config = LevelConfig::Load();
  auto* manager = managers->AddComponent<GameManager>();
  manager->m_levelText = hud.levelText;
  manager->targetImage = hud.targetImage;
  manager->progressRoot = hud.progressRoot;
  manager->pointPrefabs = hud.pointTemplate;
  managers->AddComponent<BackgroundMusic>();

  // Made last: it frames the picture after the camera brain has posed the camera and the HUD
  // has been laid out for the frame.
  auto* framing = GameObject::Create("CameraFraming")->AddComponent<CameraFraming>();
  framing->camera = mainCamera;
  framing->hud = hud.layout;
  framing->subjects.emplace_back(guide->GetTransform());
  framing->Refit(true);
}

}  // namespace game
