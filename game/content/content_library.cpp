/*
 * Puts the game's generated assets under string paths as functions that build them when they are
 * first loaded, and keeps a list of those paths with their types. Generators find what they depend
 * on by loading other paths: a template pulls in its meshes and materials, a material its texture,
 * and the guide marks, cream layer and brows pull in the skin surface, which is made from the head
 * mesh. The order of registration therefore need not follow the dependencies, but the dependencies
 * must not form a cycle. Registration has to be complete before the first load, since a generator
 * may ask for a path from a different group.
 */
#include "game/content/content_library.h"

#include <functional>
#include <memory>

#include "game/content/brow_generator.h"
#include "game/content/cape_generator.h"
#include "game/content/cream_layer_generator.h"
#include "game/content/face_surface_asset.h"
#include "game/content/guide_line_generator.h"
#include "game/content/hair_generator.h"
#include "game/content/hand_generator.h"
#include "game/content/head_generator.h"
#include "game/content/level_looks.h"
#include "game/content/puff_generator.h"
#include "game/content/tool_generator.h"
#include "game/content/ui_sprite_generator.h"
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
#include "platform/scene/template.h"
#include "platform/scene/transform.h"

namespace game::content {
namespace {

using platform::Resources;

// A function-local static, so the list exists by the first call whatever the order in which
// globals are initialised. Add appends through this reference, and an append can move the entries,
// so do not hold a reference to an entry while registering.
std::vector<ContentEntry>& Catalog() {
  static std::vector<ContentEntry> catalog;
  return catalog;
}

// `type` is written by hand beside T and nothing ties the two together, so keep them in step: the
// catalog reports the text, while loading goes by T. The built-in is registered before the search
// for a duplicate, so repeating a path with the same type hands over the new generator but still
// leaves one catalog entry. The same path under another type gets an entry of its own.
template <class T>
void Add(const std::string& path, const char* type, std::function<std::unique_ptr<T>()> make) {
  Resources::RegisterBuiltIn<T>(path, std::move(make));
  for (const ContentEntry& e : Catalog()) {
    if (e.path == path && e.type == type) return;
  }
  Catalog().push_back({path, type});
}

// The pointer is borrowed. The asset belongs to the resource cache, so callers neither delete it
// nor keep it beyond Resources::UnloadAll. Loading may run the asset's generator, which may call
// Get again for its own needs.
template <class T>
T* Get(const std::string& path) {
  return Resources::Load<T>(path).Get();
}

// The head in the form that the generators query for positions and normals. The first call may
// build the head mesh and then the surface, so it is made from inside generators, at load time,
// and not while paths are still being registered.
const FaceSurface& Skin() {
  return Get<FaceSurfaceAsset>("content/head_surface")->Surface();
}

// The texture is loaded while the material is being built, so its path must be registered by then.
// Without one, the main texture is left unset and the look rests on colour and gloss.
std::unique_ptr<platform::Material> LitMaterial(const char* name, Color color, float gloss,
                                                const char* texture = nullptr) {
  auto m = std::make_unique<platform::Material>(platform::Shader::Find("BrowSalon/Lit"), name);
  m->SetMainColor(color);
  m->SetFloat("_Glossiness", gloss);
  if (texture) m->SetMainTexture(Get<platform::Texture2D>(texture));
  return m;
}

// A null `texture` is a valid choice, used by the guide line: the material then keeps whatever the
// shader has for a main texture.
std::unique_ptr<platform::Material> SpriteMaterial(const char* name, const char* texture) {
  auto m = std::make_unique<platform::Material>(platform::Shader::Find("BrowSalon/Sprite"), name);
  if (texture) m->SetMainTexture(Get<platform::Texture2D>(texture));
  return m;
}

// Takes the size from the loaded texture, so the sprite follows whatever size the generator chose:
// a 256 by 128 texture gives the rectangle (0, 0, 256, 128), with the pivot at its middle. A
// texture that fails to load gives a null sprite.
std::unique_ptr<platform::Sprite> WholeSprite(const std::string& texturePath,
                                              const std::string& name) {
  platform::Texture2D* texture = Get<platform::Texture2D>(texturePath);
  if (!texture) return nullptr;
  return platform::Sprite::Create(texture,
                                  platform::Rect(0, 0, static_cast<float>(texture->Width()),
                                                 static_cast<float>(texture->Height())),
                                  {0.5f, 0.5f}, 100.0f, name);
}

// Face clips: blend-shape weights of the body ("Body/<shape>").
using Keys = std::vector<platform::Keyframe>;
// Each key is a time in seconds and a weight from 0 to 100. The curves are bound to the child
// called HeadNames::kBody, so BuildHeadTemplate must give the skinned body that same name or the
// clips move nothing. A `length` of zero or less leaves the clip's length as its curves made it;
// clips whose keys all lie at time 0, or which should run past their last key, pass one.
std::unique_ptr<platform::AnimationClip> Clip(
    const char* name, platform::WrapMode mode,
    std::initializer_list<std::pair<const char*, Keys>> curves, float length = -1) {
  auto clip = std::make_unique<platform::AnimationClip>(name);
  for (const auto& [shape, keys] : curves) {
    clip->AddBlendShapeCurve(HeadNames::kBody, shape, platform::AnimationCurve(keys));
  }
  clip->SetWrapMode(mode);
  if (length > 0) clip->SetLength(length);
  return clip;
}

// A curve with a single key pins its shape at that weight for the whole clip. The clips use this
// to clear expressions that an earlier state may have left on the face: angry pins Happy at 0, and
// happy pins Angry at 0. A new expression shape needs such a pin in the clips that must not show
// it.
void RegisterAnimations() {
  using platform::WrapMode;
  // A blink in a loop of 4.2 s: the lids close from 2.9 to 3.0, stay shut until 3.08 and are open
  // again at 3.22. The last key changes no weight but stretches the loop, so the eyes stay open
  // for 0.98 + 2.9 = 3.88 s between blinks.
  Add<platform::AnimationClip>("content/animations/face_idle", "AnimationClip", [] {
    return Clip(
        "face_idle", WrapMode::Loop,
        {{"EyesClosed", {{0, 0}, {2.9f, 0}, {3.0f, 100}, {3.08f, 100}, {3.22f, 0}, {4.2f, 0}}}});
  });
  // The lids are fully open at 0.22 s, and the length of 0.25 s holds them there for a moment
  // before the controller goes on to idle.
  Add<platform::AnimationClip>("content/animations/face_eye_open", "AnimationClip", [] {
    return Clip("face_eye_open", WrapMode::Once,
                {{"EyesClosed", {{0, 100}, {0.22f, 0}}},
                 {"Pain", {{0, 0}}},
                 {"Angry", {{0, 0}}},
                 {"Happy", {{0, 0}}}},
                0.25f);
  });
  Add<platform::AnimationClip>("content/animations/face_eye_close", "AnimationClip", [] {
    return Clip("face_eye_close", WrapMode::ClampForever, {{"EyesClosed", {{0, 0}, {0.3f, 100}}}});
  });
  // Both curves have their one key at time 0, so the explicit length is what gives the loop a
  // duration.
  Add<platform::AnimationClip>("content/animations/face_eyes_shut", "AnimationClip", [] {
    return Clip("face_eyes_shut", WrapMode::Loop, {{"EyesClosed", {{0, 100}}}, {"Pain", {{0, 0}}}},
                1.0f);
  });
  // The eyes stay shut throughout while the wince rises in 0.08 s, holds until 0.32 s and fades by
  // 0.7 s. It ends with EyesClosed at 100 and Pain at 0, exactly the pose of eyes_shut, so the
  // change to that state does not show.
  Add<platform::AnimationClip>("content/animations/face_pain", "AnimationClip", [] {
    return Clip(
        "face_pain", WrapMode::Once,
        {{"EyesClosed", {{0, 100}}}, {"Pain", {{0, 0}, {0.08f, 100}, {0.32f, 100}, {0.7f, 0}}}});
  });
  Add<platform::AnimationClip>("content/animations/face_angry", "AnimationClip", [] {
    return Clip("face_angry", WrapMode::ClampForever,
                {{"EyesClosed", {{0, 0}}}, {"Happy", {{0, 0}}}, {"Angry", {{0, 0}, {0.35f, 100}}}});
  });
  Add<platform::AnimationClip>("content/animations/face_happy", "AnimationClip", [] {
    return Clip("face_happy", WrapMode::ClampForever,
                {{"EyesClosed", {{0, 0}}}, {"Angry", {{0, 0}}}, {"Happy", {{0, 0}, {0.4f, 100}}}});
  });
  // The state names double as the endings of the clip paths, so renaming a state means renaming
  // its clip too. The two clips that play once, eye_open and pain, name a state to follow them;
  // the others list none and wait for a change from outside. Building the controller loads all
  // seven clips.
  Add<platform::AnimatorController>("content/animator/face", "AnimatorController", [] {
    auto controller = std::make_unique<platform::AnimatorController>("Face");
    auto clip = [](const char* state) {
      return Resources::Load<platform::AnimationClip>(std::string("content/animations/face_") +
                                                      state);
    };
    platform::AnimatorLayerDefinition layer;
    layer.name = "Base";
    layer.defaultState = "idle";
    layer.states = {
        {"idle", clip("idle"), 1, {}},
        {"eye_open", clip("eye_open"), 1, {{"idle", 1.0f}}},
        {"eye_close", clip("eye_close"), 1, {}},
        {"eyes_shut", clip("eyes_shut"), 1, {}},
        {"pain", clip("pain"), 1, {{"eyes_shut", 1.0f}}},
        {"angry", clip("angry"), 1, {}},
        {"happy", clip("happy"), 1, {}},
    };
    controller->layers.push_back(std::move(layer));
    return controller;
  });
}

// The Animator sits on the root and the animated parts are its direct children, which is how a
// clip's path "Body" finds the renderer. The children take their names from HeadNames so that
// other code can look them up. Skin, hair and brows start with the materials of level 1.
std::unique_ptr<platform::Template> BuildHeadTemplate() {
  auto t = std::make_unique<platform::Template>("Head");
  platform::GameObject* root = t->Root();
  root->SetName("Head");
  root->AddComponent<platform::Animator>()->SetController(
      Get<platform::AnimatorController>("content/animator/face"));
  platform::Mesh* headMesh = Get<platform::Mesh>("content/meshes/head");
  platform::GameObject* body = platform::GameObject::Create(HeadNames::kBody, root->GetTransform());
  auto* bodyRenderer = body->AddComponent<platform::SkinnedMeshRenderer>();
  bodyRenderer->SetSharedMesh(headMesh);
  // The order counts: the skin is the first material and the eyes are the second, to pair with the
  // head mesh's parts in the same order.
  bodyRenderer->SetMaterials(
      {Get<platform::Material>(SkinMaterialPath(1)), Get<platform::Material>("materials/eyes")});
  // The face model bakes the posed body into this collider at each step that needs it.
  body->AddComponent<platform::MeshCollider>();
  platform::GameObject* hair = platform::GameObject::Create(HeadNames::kHair, root->GetTransform());
  auto* hairRenderer = hair->AddComponent<platform::SkinnedMeshRenderer>();
  hairRenderer->SetSharedMesh(Get<platform::Mesh>("content/meshes/hair"));
  hairRenderer->SetMaterial(Get<platform::Material>(HairMaterialPath(1)));
  // The salon cape over the shoulders, below the neck.
  platform::GameObject* cape = platform::GameObject::Create(HeadNames::kCape, root->GetTransform());
  cape->AddComponent<platform::MeshFilter>()->SetMesh(Get<platform::Mesh>("content/meshes/cape"));
  cape->AddComponent<platform::MeshRenderer>()->SetMaterial(
      Get<platform::Material>("materials/cape"));
  // One brow material serves the stray hairs and the final brows on both sides. Changing that
  // shared material in place would recolour all four groups.
  platform::Material* brow = Get<platform::Material>(BrowMaterialPath(1));
  const FaceSurface& skin = Skin();
  // Side -1 is the right brow, the worked one, and 1 is the left. The guide marks and guide lines
  // use the same signs, and the cream layer follows the arc of side -1.
  AddStrayHairs(*root, HeadNames::kCullingRight, -1, BrowCounts::kStrayWorked, skin, brow, 11);
  AddStrayHairs(*root, HeadNames::kCullingLeft, 1, BrowCounts::kStrayOther, skin, brow, 12);
  AddFinalBrow(*root, HeadNames::kFinalRight, -1, skin, brow, 21);
  AddFinalBrow(*root, HeadNames::kFinalLeft, 1, skin, brow, 22);
  return t;
}

std::unique_ptr<platform::Template> BuildCreamTemplate() {
  auto t = std::make_unique<platform::Template>("CreamLayer");
  platform::GameObject* root = t->Root();
  root->SetName("CreamLayer");
  root->GetTransform()->SetLocalEulerAngles({CreamLayout::kEulerX, 0, 0});
  root->GetTransform()->SetLocalScale(Vector3(CreamLayout::kScale));
  platform::Mesh* mesh = Get<platform::Mesh>("content/meshes/cream_layer");
  auto* renderer = root->AddComponent<platform::SkinnedMeshRenderer>();
  renderer->SetSharedMesh(mesh);
  renderer->SetMaterial(Get<platform::Material>("materials/cream"));
  // The collider gets the mesh itself, whose base vertices are the thin neutral shell, not the
  // thickened cushion.
  root->AddComponent<platform::MeshCollider>()->SetSharedMesh(mesh);
  return t;
}

// At z 0.9 the quad stands well behind the head, which CreamLayout puts at z 0.46.
std::unique_ptr<platform::Template> BuildBackdropTemplate() {
  auto t = std::make_unique<platform::Template>("Backdrop");
  platform::GameObject* root = t->Root();
  root->SetName("Backdrop");
  root->GetTransform()->SetLocalPosition({0, 0, 0.9f});
  root->AddComponent<platform::MeshFilter>()->SetMesh(
      Get<platform::Mesh>("content/meshes/backdrop"));
  root->AddComponent<platform::MeshRenderer>()->SetMaterial(
      Get<platform::Material>("materials/backdrop"));
  return t;
}

// The generators run long after these loops have ended, so they capture indices, names and paths
// by value; a captured reference would dangle by the time of the load.
void RegisterTextures() {
  Add<platform::Texture2D>("textures/skin", "Texture2D", [] { return BuildSkinTexture(7); });
  Add<platform::Texture2D>("textures/makeup", "Texture2D", [] { return BuildMakeUpTexture(); });
  Add<platform::Texture2D>("textures/eyes", "Texture2D",
                           [] { return BuildEyeTexture(Color(0.36f, 0.24f, 0.14f, 1)); });
  Add<platform::Texture2D>("textures/hair", "Texture2D", [] { return BuildHairTexture(); });
  Add<platform::Texture2D>("textures/hair_curls", "Texture2D", [] { return BuildCurlTexture(); });
  Add<platform::Texture2D>("textures/hair_sleek", "Texture2D",
                           [] { return BuildSleekHairTexture(); });
  Add<platform::Texture2D>("textures/strand", "Texture2D", [] { return BuildStrandTexture(); });
  Add<platform::Texture2D>("textures/soft_dot", "Texture2D", [] { return BuildSoftDotTexture(); });
  Add<platform::Texture2D>("textures/backdrop", "Texture2D", [] { return BuildBackdropTexture(); });
  // Side 0 becomes "right_" in the path and -1 for the generator, side 1 becomes "left_" and 1, so
  // the second stroke on the left is "textures/guide_marks/left_1". The marks are drawn from the
  // skin surface, so loading one can build the head first.
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k < kGuideStrokeCount; ++k) {
      const std::string path = std::string("textures/guide_marks/") +
                               (side == 0 ? "right_" : "left_") + std::to_string(k);
      Add<platform::Texture2D>(path, "Texture2D", [side, k] {
        return BuildGuideMarkTexture(k, side == 0 ? -1 : 1, Skin());
      });
    }
  }
  // Each name yields a texture and a sprite that loads that texture by its path, so the two
  // strings built here must agree.
  for (const std::string& name : UiSpriteNames()) {
    Add<platform::Texture2D>("textures/ui/" + name, "Texture2D",
                             [name] { return BuildUiTexture(name); });
    Add<platform::Sprite>("sprites/" + name, "Sprite",
                          [name] { return WholeSprite("textures/ui/" + name, name); });
  }
  for (int i = 1; i <= kShimmerPigmentIndex; ++i) {
    const std::string n = std::to_string(i);
    Add<platform::Texture2D>("textures/ui/pigment_" + n, "Texture2D",
                             [i] { return BuildPigmentTexture(i); });
    Add<platform::Sprite>("sprites/pigment_" + n, "Sprite",
                          [n] { return WholeSprite("textures/ui/pigment_" + n, "pigment_" + n); });
  }
  // Both names are cut out of the sprite path: its last two characters tell the textures apart,
  // and substr(8) drops the eight characters of "sprites/". A path of "sprites/target_07" would
  // give the texture "textures/ui/target_07" and the sprite name "target_07". TargetSpritePath
  // must therefore keep a prefix of that length and an ending of two characters that differs for
  // each level.
  for (int level = 1; level <= kLevelLookCount; ++level) {
    const std::string path = TargetSpritePath(level);
    const std::string texture = "textures/ui/target_" + path.substr(path.size() - 2);
    Add<platform::Texture2D>(texture, "Texture2D", [level] { return BuildTargetTexture(level); });
    Add<platform::Sprite>(path, "Sprite",
                          [texture, path] { return WholeSprite(texture, path.substr(8)); });
  }
}

// Each level has its own skin, hair and brow material. Levels count from 1, and the head template
// relies on those of level 1 being there.
void RegisterMaterials() {
  for (int level = 1; level <= kLevelLookCount; ++level) {
    Add<platform::Material>(SkinMaterialPath(level), "Material",
                            [level] { return BuildSkinMaterial(level); });
    Add<platform::Material>(HairMaterialPath(level), "Material",
                            [level] { return BuildHairMaterial(level); });
    Add<platform::Material>(BrowMaterialPath(level), "Material",
                            [level] { return BuildBrowMaterial(level); });
  }
  Add<platform::Material>("materials/eyes", "Material", [] {
    auto m = LitMaterial("Eyes", {1, 1, 1, 1}, 0.75f, "textures/eyes");
    // Drawn after the face: the eyeballs lie nearer the camera than the head's middle, so by
    // distance they would draw first and be shaded whole, lids and all; after the face only
    // what shows between the lids passes the depth test. Both are opaque and depth tested, so
    // the order does not change the picture.
    m->SetRenderQueue(2010);
    return m;
  });
  Add<platform::Material>("materials/cream", "Material", [] {
    // Starts from the lit material for its name, colour and gloss, then exchanges the shader for
    // the transparent one.
    auto m = LitMaterial("Cream", {0.98f, 0.95f, 0.9f, 1}, 0.45f);
    // The layer's vertex colours are white where its weights are low: thin cream is a pale veil
    // that the skin and the strokes show through, built-up cream is solid. It draws after the
    // brows' strands, so they show through the veil too.
    m->SetShader(platform::Shader::Find("BrowSalon/LitTransparent"));
    m->SetFloat("_VertexTint", 1.0f);
    m->SetColor("_TintColor", {1.0f, 0.98f, 0.95f, 0.3f});
    m->SetRenderQueue(3001);
    return m;
  });
  Add<platform::Material>("materials/cape", "Material", [] {
    return LitMaterial("Cape", {0.52f, 0.70f, 0.72f, 1}, 0.38f);
  });
  Add<platform::Material>("materials/glove", "Material", [] {
    return LitMaterial("Glove", {0.6f, 0.7f, 0.96f, 1}, 0.35f);
  });
  Add<platform::Material>("materials/backdrop", "Material", [] {
    auto m =
        std::make_unique<platform::Material>(platform::Shader::Find("BrowSalon/Unlit"), "Backdrop");
    m->SetMainTexture(Get<platform::Texture2D>("textures/backdrop"));
    return m;
  });
  Add<platform::Material>("materials/puff", "Material",
                          [] { return SpriteMaterial("Puff", "textures/soft_dot"); });
  Add<platform::Material>("materials/guide_line", "Material",
                          [] { return SpriteMaterial("GuideLine", nullptr); });
  // `path` is the resource path and `name` the material's own name. Both point to string literals,
  // so the copy of a row that each generator captures stays valid for the life of the process.
  struct ToolColor {
    const char* path;
    const char* name;
    Color color;
    float gloss;
  };
  static const ToolColor tools[] = {
      {"materials/tool_metal", "ToolMetal", {0.80f, 0.82f, 0.86f, 1}, 0.85f},
      {"materials/tool_pink", "ToolPink", {0.97f, 0.68f, 0.76f, 1}, 0.4f},
      {"materials/tool_white", "ToolWhite", {0.97f, 0.96f, 0.95f, 1}, 0.45f},
      {"materials/tool_lilac", "ToolLilac", {0.78f, 0.70f, 0.93f, 1}, 0.45f},
      {"materials/knife_pigment", "KnifePigment", {0.35f, 0.24f, 0.28f, 1}, 0.5f},
      {"materials/tool_cream", "ToolCream", {0.99f, 0.95f, 0.86f, 1}, 0.2f},
      {"materials/tool_wood", "ToolWood", {0.88f, 0.72f, 0.54f, 1}, 0.15f},
      {"materials/tool_mint", "ToolMint", {0.60f, 0.87f, 0.79f, 1}, 0.45f},
      {"materials/tool_sponge", "ToolSponge", {0.98f, 0.64f, 0.71f, 1}, 0.03f},
      {"materials/tool_dark", "ToolDark", {0.30f, 0.29f, 0.34f, 1}, 0.5f},
  };
  for (const ToolColor& tool : tools) {
    Add<platform::Material>(tool.path, "Material",
                            [tool] { return LitMaterial(tool.name, tool.color, tool.gloss); });
  }
}

void RegisterMeshes() {
  Add<platform::Mesh>("content/meshes/head", "Mesh", [] { return BuildHeadMesh(); });
  Add<platform::Mesh>("content/meshes/cape", "Mesh", [] { return BuildCapeMesh(); });
  // Shares the cached head mesh instead of building a second one, so the surface matches the head
  // that is drawn. If the head mesh is missing, the result is null.
  Add<FaceSurfaceAsset>("content/head_surface", "FaceSurfaceAsset", [] {
    platform::Mesh* head = Get<platform::Mesh>("content/meshes/head");
    return head ? std::make_unique<FaceSurfaceAsset>(*head) : nullptr;
  });
  // The styles are listed by hand, so a new HairStyle needs adding here before its mesh can be
  // loaded.
  for (HairStyle style : {HairStyle::Bob, HairStyle::Long, HairStyle::Bun, HairStyle::Curls}) {
    Add<platform::Mesh>(HairMeshPath(style), "Mesh", [style] { return BuildHairMesh(style); });
  }
  Add<platform::Mesh>("content/meshes/cream_layer", "Mesh",
                      [] { return BuildCreamLayerMesh(Skin()); });
  for (int i = 0; i < BrowCounts::kStrandShapes; ++i) {
    Add<platform::Mesh>("content/meshes/strand_" + std::to_string(i), "Mesh", [i] {
      // Neighbouring shapes bend by the same amount in opposite directions, and each pair bends
      // more than the last, because i / 2 is an integer division: shapes 0 and 1 get +0.0003 and
      // -0.0003, shapes 2 and 3 get +0.00055 and -0.00055. The second argument below cycles by
      // threes instead, 0.00115, 0.00125, 0.00135, so shapes with the same bend still differ.
      const float bend = (i % 2 == 0 ? 1.f : -1.f) * (0.0003f + 0.00025f * (i / 2));
      return BuildStrandMesh(0.006f, 0.00115f + 0.0001f * (i % 3), bend, "Strand");
    });
  }
  // The first argument grows with the index while the third changes sign: shape 0 gets 0.0028 and
  // +0.0004, shape 1 gets 0.0033 and -0.0004.
  for (int i = 0; i < BrowCounts::kStrayShapes; ++i) {
    Add<platform::Mesh>("content/meshes/stray_" + std::to_string(i), "Mesh", [i] {
      return BuildStrandMesh(0.0028f + 0.0005f * i, 0.0004f, (i % 2 ? -1.f : 1.f) * 0.0004f,
                             "StrayHair");
    });
  }
  // There are as many tufts as single stray hairs, and the sign alternates in the same way, so
  // tuft i is the counterpart of stray i. Its first argument grows faster: 0.0036, 0.0042, 0.0048.
  for (int i = 0; i < BrowCounts::kStrayShapes; ++i) {
    Add<platform::Mesh>("content/meshes/stray_tuft_" + std::to_string(i), "Mesh", [i] {
      return BuildStrayTuftMesh(0.0036f + 0.0006f * i, 0.0006f, (i % 2 ? -1.f : 1.f) * 0.0005f,
                                "StrayTuft");
    });
  }
  Add<platform::Mesh>("content/meshes/razor", "Mesh", [] { return BuildRazorMesh(); });
  Add<platform::Mesh>("content/meshes/knife_body", "Mesh", [] { return BuildKnifeBodyMesh(); });
  Add<platform::Mesh>("content/meshes/knife_head", "Mesh", [] { return BuildKnifeHeadMesh(); });
  Add<platform::Mesh>("content/meshes/pencil", "Mesh", [] { return BuildPencilMesh(); });
  Add<platform::Mesh>("content/meshes/sponge", "Mesh", [] { return BuildSpongeMesh(); });
  Add<platform::Mesh>("content/meshes/guide_pen", "Mesh", [] { return BuildGuidePenMesh(); });
  Add<platform::Mesh>("content/meshes/hand_left", "Mesh", [] { return BuildHandMesh(false); });
  Add<platform::Mesh>("content/meshes/hand_right", "Mesh", [] { return BuildHandMesh(true); });
  Add<platform::Mesh>("content/meshes/backdrop", "Mesh", [] {
    auto quad = platform::Primitives::Quad(1.2f, 1.6f);
    return quad;
  });
}

// The side given to the guide line generators must match the path, -1 for right and 1 for left.
// Skin() stands inside the functions, so the surface is fetched when a template is built.
void RegisterTemplates() {
  Add<platform::Template>("content/head", "Template", [] { return BuildHeadTemplate(); });
  Add<platform::Template>("content/cream_layer", "Template", [] { return BuildCreamTemplate(); });
  Add<platform::Template>("content/tools/razor", "Template", [] { return BuildRazorTemplate(); });
  Add<platform::Template>("content/tools/knife", "Template", [] { return BuildKnifeTemplate(); });
  Add<platform::Template>("content/tools/pencil", "Template", [] { return BuildPencilTemplate(); });
  Add<platform::Template>("content/tools/sponge", "Template", [] { return BuildSpongeTemplate(); });
  Add<platform::Template>("content/tools/guide_pen", "Template",
                          [] { return BuildGuidePenTemplate(); });
  Add<platform::Template>("content/hands", "Template", [] { return BuildHandsTemplate(); });
  Add<platform::Template>("content/puff", "Template", [] { return BuildPuffTemplate(); });
  Add<platform::Template>("content/backdrop", "Template", [] { return BuildBackdropTemplate(); });
  Add<platform::Template>("content/guide_lines/right", "Template",
                          [] { return BuildGuideLineTemplate(-1, Skin()); });
  Add<platform::Template>("content/guide_lines/left", "Template",
                          [] { return BuildGuideLineTemplate(1, Skin()); });
}

}  // namespace

// Call this before loading any of the paths. It is cheap, because it stores functions and builds
// no asset. The guard is a plain flag without a lock, so the first call belongs on one thread
// before others use the library.
void RegisterContentLibrary() {
  // Registering a built-in again evicts what the cache made of it, so a second registration would
  // have every scene load generate the whole library anew; the generators never change within a
  // process, so once is enough.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // This order decides the order of ContentCatalog. Textures can come before the head surface that
  // some of them need, because nothing is loaded until all five groups are in place.
  RegisterTextures();
  RegisterMaterials();
  RegisterMeshes();
  RegisterAnimations();
  RegisterTemplates();
}

// Refers to the live list, which is empty until RegisterContentLibrary has run. After that call it
// no longer changes, so the reference and its entries can be kept.
const std::vector<ContentEntry>& ContentCatalog() {
  return Catalog();
}

}  // namespace game::content
