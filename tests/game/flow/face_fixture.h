// A small face model for flow tests: a skinned quad body with the expression blend shapes and
// two materials, a hair renderer, an animator with the expression states, one stray-hair root
// and two final-brow roots of strand objects, and the level materials registered as resources.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/flow/body_blend_shapes.h"
#include "game/flow/level_data.h"
#include "game/flow/player_control.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/shader.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace game::testing {

// Apart from the first, these names double as the body's blend shape names, and the constructor
// matches them by text. eye_open matches no shape, so its clip holds all four weights at 0.
inline const char* const kExpressionStates[] = {"eye_open", "eye_close", "pain", "angry", "happy"};

// The scene owns the game objects and components made here, while the fixture owns the meshes,
// materials, controller and clips they are given as raw pointers. Keep the fixture alive for as
// long as those objects are in use.
class FaceFixture {
 public:
  static constexpr const char* kSkinPath = "test_face/skin";
  static constexpr const char* kHairPath = "test_face/hair";
  static constexpr const char* kBrowPath = "test_face/brow";
  // Length of each expression clip. With the exit time of 1.0 below, an expression plays for this
  // long in full before eye_open takes over.
  static constexpr float kExpressionSeconds = 0.5f;

  // The level materials, made when first loaded.
  static void RegisterMaterials() {
    // Both levels are needed: the outer call fixes the arguments, and the inner lambda copies them
    // because it runs at load time, long after RegisterMaterials has returned.
    auto make = [](const char* shader, const char* name, platform::Color color) {
      return [=] {
        auto material = std::make_unique<platform::Material>(platform::Shader::Find(shader), name);
        material->SetMainColor(color);
        return material;
      };
    };
    platform::Resources::RegisterBuiltIn<platform::Material>(
        kSkinPath, make("BrowSalon/Skin", "skin", {0.9f, 0.7f, 0.6f, 1}));
    platform::Resources::RegisterBuiltIn<platform::Material>(
        kHairPath, make("BrowSalon/Lit", "hair", {0.3f, 0.2f, 0.1f, 1}));
    platform::Resources::RegisterBuiltIn<platform::Material>(
        kBrowPath, make("BrowSalon/EyebrowStrand", "brow", {0.2f, 0.1f, 0.05f, 1}));
  }

  // Stores only resource paths, so it can be called before any fixture exists, as FlowScene does.
  // The paths must be registered by the time the materials are loaded.
  static LevelData Level(std::vector<GameStep> steps, float ratio) {
    LevelData data;
    data.Steps = std::move(steps);
    data.SkinMaterial = ResourceRef<platform::Material>(kSkinPath);
    data.HairMaterial = ResourceRef<platform::Material>(kHairPath);
    data.EyebrowMaterial = ResourceRef<platform::Material>(kBrowPath);
    data.EyeBrowRatio = ratio;
    return data;
  }

  // Under `parent` when given (a template's root, say), else at the scene root.
  explicit FaceFixture(int finalStrandsPerRoot = 9, int strayHairs = 20, bool withAnimator = true,
                       platform::Transform* parent = nullptr) {
    // Each fixture repeats the registration, so a test needs no set-up call of its own before the
    // level's materials can load.
    RegisterMaterials();
    root = platform::GameObject::Create("Face", parent);
    face = root->AddComponent<PlayerControl>();

    // The animation curves below address this object by the path "Body" under the animator's
    // object. It has to stay a direct child of the root, and its name must change together with
    // theirs.
    platform::GameObject* body = platform::GameObject::Create("Body", root->GetTransform());
    bodyMesh = platform::Primitives::Quad(0.16f, 0.23f);
    // Each shape has a single frame at weight 100 that shifts every vertex by the same 0.01 along
    // z. The shapes therefore differ by name and weight, not by geometry.
    for (const char* shape : {"eye_close", "pain", "angry", "happy"}) {
      std::vector<platform::Vector3> deltas(static_cast<size_t>(bodyMesh->VertexCount()),
                                            platform::Vector3(0, 0, -0.01f));
      bodyMesh->AddBlendShapeFrame(shape, 100.0f, deltas, {}, {});
    }
    bodyRenderer = body->AddComponent<platform::SkinnedMeshRenderer>();
    bodyRenderer->SetSharedMesh(bodyMesh.get());
    // A different object, with a different name, from the material registered under kSkinPath, so
    // a swap to the level's skin can be seen.
    sceneSkin = std::make_unique<platform::Material>(platform::Shader::Find("BrowSalon/Skin"),
                                                     "scene skin");
    secondMaterial = std::make_unique<platform::Material>(platform::Shader::Find("BrowSalon/Lit"),
                                                          "eyes and lips");
    bodyRenderer->SetMaterials({sceneSkin.get(), secondMaterial.get()});
    body->AddComponent<BodyBlendShapes>();
    // Added without a mesh; nothing in the fixture gives it one.
    collider = body->AddComponent<platform::MeshCollider>();

    platform::GameObject* hair = platform::GameObject::Create("Hair", root->GetTransform());
    hairMesh = platform::Primitives::Quad(0.2f, 0.1f);
    hairRenderer = hair->AddComponent<platform::SkinnedMeshRenderer>();
    hairRenderer->SetSharedMesh(hairMesh.get());
    hairRenderer->SetMaterial(secondMaterial.get());

    strandMesh = platform::Primitives::Quad(0.001f, 0.005f);
    strandMaterial = std::make_unique<platform::Material>(
        platform::Shader::Find("BrowSalon/EyebrowStrand"), "scene strand");
    // Root() uses strandMesh and strandMaterial, so both must exist by now. The final count
    // applies per root: the default 9 makes 18 final strands beside 20 stray ones.
    face->CullingEyeBrows.emplace_back(Root("stray right", strayHairs));
    face->FinalEyeBrows.emplace_back(Root("brow right", finalStrandsPerRoot));
    face->FinalEyeBrows.emplace_back(Root("brow left", finalStrandsPerRoot));

    face->BodyCollider = collider;
    face->m_Body = bodyRenderer;
    face->m_Hair = hairRenderer;

    // Without an animator, controller and clips stay empty and face->Anim is left as PlayerControl
    // made it.
    if (withAnimator) {
      controller = std::make_unique<platform::AnimatorController>("face expressions");
      platform::AnimatorLayerDefinition layer;
      layer.name = "Base";
      for (const char* state : kExpressionStates) {
        auto clip = std::make_unique<platform::AnimationClip>(state);
        for (const char* shape : {"eye_close", "pain", "angry", "happy"}) {
          // The std::string makes this a text comparison; two const char* would compare addresses.
          // For the state "pain" the pain curve gets 100 and the other three get 0.
          const float weight = std::string(state) == shape ? 100.0f : 0.0f;
          // Both ends carry the same weight, so the curve is flat for the whole clip. Each clip
          // sets all four shapes, which clears whatever weight the previous expression left.
          clip->AddBlendShapeCurve(
              "Body", shape,
              platform::AnimationCurve::Linear(0, weight, kExpressionSeconds, weight));
        }
        platform::AnimatorStateDefinition definition;
        definition.name = state;
        definition.clip = clip.get();
        // Every expression but the resting one returns to open eyes when it has played.
        if (std::string(state) != "eye_open") definition.transitions.push_back({"eye_open", 1.0f});
        layer.states.push_back(definition);
        // The move hands over ownership but leaves the clip at the same address, so the raw
        // pointer in the state's definition stays valid even when the vector grows.
        clips.push_back(std::move(clip));
      }
      // The layer is copied here, so all of its states have to be in it first.
      controller->layers.push_back(layer);
      animator = root->AddComponent<platform::Animator>();
      animator->SetController(controller.get());
      face->Anim = animator;
    }
  }

  // The current weight of the body's blend shape `name`.
  float Weight(const char* name) const {
    // On the same 0 to 100 scale as the shape frames and the clips.
    return bodyRenderer->GetBlendShapeWeight(bodyMesh->GetBlendShapeIndex(name));
  }
  // Looks at direct children and their own flag only, so a strand still counts as active when its
  // root has been switched off.
  static int ActiveChildren(const platform::Transform* rootTransform) {
    int active = 0;
    for (int i = 0; i < rootTransform->ChildCount(); ++i) {
      if (rootTransform->GetChild(i)->GetGameObject()->ActiveSelf()) ++active;
    }
    return active;
  }

  platform::GameObject* root = nullptr;
  PlayerControl* face = nullptr;
  platform::SkinnedMeshRenderer* bodyRenderer = nullptr;
  platform::SkinnedMeshRenderer* hairRenderer = nullptr;
  platform::MeshCollider* collider = nullptr;
  platform::Animator* animator = nullptr;
  std::unique_ptr<platform::Mesh> bodyMesh, hairMesh, strandMesh;
  std::unique_ptr<platform::Material> sceneSkin, secondMaterial, strandMaterial;
  std::unique_ptr<platform::AnimatorController> controller;
  std::vector<std::unique_ptr<platform::AnimationClip>> clips;

 private:
  // Strands are numbered from 0 in child order, as in "brow left 0". A count of 0 gives a root
  // with no children.
  platform::Transform* Root(const std::string& name, int strands) {
    platform::GameObject* brow = platform::GameObject::Create(name, root->GetTransform());
    for (int i = 0; i < strands; ++i) {
      platform::GameObject* strand =
          platform::GameObject::Create(name + " " + std::to_string(i), brow->GetTransform());
      strand->AddComponent<platform::MeshFilter>()->SetMesh(strandMesh.get());
      strand->AddComponent<platform::MeshRenderer>()->SetMaterial(strandMaterial.get());
    }
    return brow->GetTransform();
  }
};

}  // namespace game::testing
