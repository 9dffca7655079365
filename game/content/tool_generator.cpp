/*
 * Models five hand tools and assembles a template for each. The meshes are chains of shafts and
 * rounded boxes with the working end at or near the origin, and their sub-mesh numbers must match
 * the order of the materials in the template. The templates do not call the mesh builders but load
 * meshes and materials by resource path, so these must be loadable first. Each root also gets a
 * "probe" child at or near the working end.
 */
#include "game/content/tool_generator.h"

#include <cmath>

#include "game/content/mesh_builder.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "platform/scene/transform.h"

namespace game::content {
namespace {

using platform::Resources;

// Points of a straight shaft from `from` along `dir`, with radii from a profile over 0..1.
void Shaft(MeshBuilder& b, Vector3 from, Vector3 dir, float length,
           const std::vector<Vector2>& profile, int subMesh, int sides = 20) {
  // A profile entry holds a fraction of the length in x and an absolute radius in y: {0.08,
  // 0.0034} on a 0.09 shaft is a ring of radius 0.0034 at 0.0072 from the start. Fractions must
  // keep rising, as AddTube normalizes the steps between points.
  std::vector<Vector3> path;
  std::vector<float> radii;
  for (const Vector2& p : profile) {
    path.push_back(from + dir * (p.x * length));
    radii.push_back(p.y);
  }
  b.AddTube(path, radii, sides, {255, 255, 255, 255}, subMesh);
}

// Unit length makes offsets such as dir * 0.02f true distances, so shafts can be chained end to
// end.
Vector3 Dir(float x, float y, float z) {
  return glm::normalize(Vector3(x, y, z));
}

// Material i of the list dresses sub-mesh i, so reordering the list recolours the tool.
platform::GameObject* ToolRoot(platform::Template& t, const char* mesh,
                               std::initializer_list<const char*> materials) {
  platform::GameObject* root = t.Root();
  root->AddComponent<platform::MeshFilter>()->SetMesh(Resources::Load<platform::Mesh>(mesh).Get());
  std::vector<platform::Material*> list;
  for (const char* m : materials) list.push_back(Resources::Load<platform::Material>(m).Get());
  root->AddComponent<platform::MeshRenderer>()->SetMaterials(list);
  return root;
}

// The default rotation is the identity, since the quaternion's first argument is w.
platform::GameObject* Probe(platform::GameObject& parent, Vector3 position,
                            Quaternion rotation = Quaternion(1, 0, 0, 0)) {
  platform::GameObject* probe = platform::GameObject::Create("probe", parent.GetTransform());
  probe->GetTransform()->SetLocalPosition(position);
  probe->GetTransform()->SetLocalRotation(rotation);
  return probe;
}

// The pencil is modelled in its working pose and stored in its root's frame.
const Quaternion kPencilPose = platform::EulerToQuat({-160, 0, 0});

}  // namespace

std::unique_ptr<platform::Mesh> BuildRazorMesh() {
  MeshBuilder b;
  // Blade box across the top (sub-mesh 0, metal), the guard bar and the handle (sub-mesh 1).
  b.AddRoundedBox({0, 0, -0.0005f}, {0.0185f, 0.0032f, 0.0024f}, Quaternion(1, 0, 0, 0), 0.35f, {},
                  0);
  b.AddRoundedBox({0, -0.0046f, -0.0012f}, {0.0165f, 0.0016f, 0.002f}, Quaternion(1, 0, 0, 0), 0.5f,
                  {}, 1);
  // This strip reaches z = 0.0021 + 0.0004 = 0.0025, a little beyond the blade box's front at
  // 0.0019; the razor's probe sits at that same depth.
  b.AddRoundedBox({0, 0.0, 0.0021f}, {0.0178f, 0.0009f, 0.0004f}, Quaternion(1, 0, 0, 0), 0.3f, {},
                  2);
  const Vector3 dir = Dir(0.32f, -1, -0.3f);
  Shaft(b, {0, -0.004f, -0.002f}, dir, 0.09f,
        {{0, 0.0028f},
         {0.08f, 0.0034f},
         {0.12f, 0.0042f},
         {0.16f, 0.0036f},
         {0.5f, 0.0040f},
         {0.85f, 0.0046f},
         {0.97f, 0.0040f},
         {1.0f, 0.0}},
        1);
  // Six raised grip rings around the handle. Each covers 0.04 of the length and they start 0.045
  // apart, which leaves narrow gaps: the first spans 0.60 to 0.64, the last 0.825 to 0.865.
  for (int ring = 0; ring < 6; ++ring) {
    Shaft(b, {0, -0.004f, -0.002f}, dir, 0.09f,
          {{0.60f + ring * 0.045f, 0.0043f},
           {0.62f + ring * 0.045f, 0.0048f},
           {0.64f + ring * 0.045f, 0.0043f}},
          2);
  }
  return b.Build("Razor", 3);
}

std::unique_ptr<platform::Mesh> BuildKnifeBodyMesh() {
  MeshBuilder b;
  const Vector3 dir = Dir(0.45f, -0.85f, -0.3f);
  // A slim pen: metal collet at the tip, pigment band, a long pastel body, a rounded end.
  Shaft(b, {0, 0, 0}, dir, 0.02f, {{0, 0.0012f}, {0.3f, 0.0022f}, {1.0f, 0.0036f}}, 0);
  // Each section starts where the one before ends: 0.02, then 0.02 + 0.012 = 0.032. The band uses
  // sub-mesh 2 although it comes second along the pen, because the template lists the pigment
  // material last.
  Shaft(b, dir * 0.02f, dir, 0.012f, {{0, 0.0037f}, {0.5f, 0.0040f}, {1, 0.0037f}}, 2);
  Shaft(b, dir * 0.032f, dir, 0.073f,
        {{0, 0.0038f}, {0.5f, 0.0041f}, {0.92f, 0.0040f}, {0.98f, 0.0030f}, {1, 0.0f}}, 1);
  return b.Build("KnifeBody", 3);
}

std::unique_ptr<platform::Mesh> BuildKnifeHeadMesh() {
  // The blade, in the head's frame: it points along -y (into the skin in the head's rest pose,
  // Euler (-90, 0, 0)), its row of fine teeth across x.
  MeshBuilder b;
  b.AddRoundedBox({0, -0.0022f, 0}, {0.0032f, 0.0024f, 0.00035f}, Quaternion(1, 0, 0, 0), 0.25f, {},
                  0);
  // The holder spans y from -0.0006 to 0.0018 and overlaps the blade's upper end at 0.0002, so no
  // gap shows between them.
  b.AddRoundedBox({0, 0.0006f, 0}, {0.0016f, 0.0012f, 0.0011f}, Quaternion(1, 0, 0, 0), 0.5f, {},
                  0);
  return b.Build("KnifeHead");
}

std::unique_ptr<platform::Mesh> BuildPencilMesh() {
  MeshBuilder b;
  const Vector3 dir = Dir(0.35f, 0.85f, -0.42f);
  Shaft(b, {0, 0, 0}, dir, 0.016f, {{0, 0.0008f}, {0.15f, 0.0016f}, {0.55f, 0.0030f}, {1, 0.0036f}},
        0);
  // Eight sides instead of the default 20 give the wood and the body a faceted, octagonal section.
  Shaft(b, dir * 0.016f, dir, 0.014f, {{0, 0.0034f}, {0.6f, 0.0046f}, {1, 0.0048f}}, 1, 8);
  Shaft(b, dir * 0.030f, dir, 0.068f, {{0, 0.0048f}, {0.97f, 0.0048f}, {0.99f, 0.0040f}, {1, 0}}, 2,
        8);
  auto mesh = b.Build("CreamPencil", 3);
  // Into the root's frame, so the root's working pose shows it as modelled.
  std::vector<Vector3> vertices = mesh->Vertices(), normals = mesh->Normals();
  // Storing inverse(pose) * v means the root's pose turns a vertex back to pose * inverse(pose) *
  // v = v. A change to kPencilPose therefore changes the stored mesh and the probe together, and
  // whatever poses the root must use the same angles.
  const Quaternion toLocal = glm::inverse(kPencilPose);
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i] = toLocal * vertices[i];
    // A pure rotation needs no separate normal transform and keeps the triangles' winding.
    normals[i] = toLocal * normals[i];
  }
  mesh->SetVertices(vertices);
  mesh->SetNormals(normals);
  // Build computed tangents and bounds for the unrotated vertices, so both have to be renewed.
  mesh->RecalculateTangents();
  mesh->RecalculateBounds();
  return mesh;
}

std::unique_ptr<platform::Mesh> BuildSpongeMesh() {
  MeshBuilder b;
  // A soft teardrop blender: a rounded point at the working end swelling into a round body.
  std::vector<Vector3> path;
  std::vector<float> radii;
  const Vector3 dir = Dir(-0.3f, -0.92f, -0.25f);
  for (int i = 0; i <= 24; ++i) {
    const float t = i / 24.0f;
    path.push_back(dir * (0.08f * t));
    // A rounded point at the working end, widening into a round bottom.
    const float R = 0.0175f;
    // Both branches give R at t = 0.6, so the outline has no step there. Beyond it the radius
    // follows a quarter ellipse: at t = 0.8 it is 0.0175 * sqrt(1 - 0.25), about 0.0152. The max
    // keeps rounding from putting a negative number under the root.
    const float r =
        t < 0.6f ? R * (0.3f + 0.7f * SmoothStep(0.0f, 0.6f, t)) * std::sqrt(Saturate(t / 0.03f))
                 : R * std::sqrt(std::max(0.0f, 1 - ((t - 0.6f) / 0.4f) * ((t - 0.6f) / 0.4f)));
    // Exact zeros at both ends make AddTube leave out its flat caps.
    radii.push_back(i == 0 || i == 24 ? 0.0f : r);
  }
  // The z hint turns the rings' second axis close to z, so the squash of 0.82 flattens the sponge
  // in depth rather than in width.
  b.AddTube(path, radii, 28, {255, 255, 255, 255}, 0, 0.82f, {0, 0, 1});
  return b.Build("Sponge");
}

std::unique_ptr<platform::Mesh> BuildGuidePenMesh() {
  MeshBuilder b;
  const Vector3 dir = Dir(0.4f, -0.87f, -0.28f);
  Shaft(b, {0, 0, 0}, dir, 0.014f, {{0, 0.0005f}, {0.25f, 0.0011f}, {0.7f, 0.0026f}, {1, 0.0034f}},
        0);
  Shaft(b, dir * 0.014f, dir, 0.07f, {{0, 0.0040f}, {0.5f, 0.0043f}, {1, 0.0042f}}, 1);
  // The cap starts at 0.014 + 0.07 = 0.084 and is wider than the barrel, 0.0046 against 0.0042, so
  // it stands out as a separate part.
  Shaft(b, dir * 0.084f, dir, 0.018f, {{0, 0.0046f}, {0.85f, 0.0046f}, {1, 0}}, 2);
  // The clip along the cap.
  b.AddRoundedBox(dir * 0.09f + Vector3(0, 0, -0.0048f), {0.0009f, 0.0085f, 0.0006f},
                  platform::FromToRotation({0, 1, 0}, dir), 0.4f, {}, 2);
  return b.Build("GuidePen", 3);
}

std::unique_ptr<platform::Template> BuildRazorTemplate() {
  auto t = std::make_unique<platform::Template>("Razor");
  t->Root()->SetName("Razor");
  platform::GameObject* root =
      ToolRoot(*t, "content/meshes/razor",
               {"materials/tool_metal", "materials/tool_pink", "materials/tool_white"});
  platform::GameObject* probe = Probe(*root, {0, 0, 0.0025f});
  auto* blade = probe->AddComponent<platform::BoxCollider>();
  blade->SetCenter({0, 0, 0});
  // The box is 0.034 wide against the blade's 0.037, so the blade's outer 0.0015 on either side
  // does not touch anything. As a trigger it detects overlaps without pushing objects away.
  blade->SetSize({0.034f, 0.0045f, 0.003f});
  blade->SetIsTrigger(true);
  return t;
}

std::unique_ptr<platform::Template> BuildKnifeTemplate() {
  auto t = std::make_unique<platform::Template>("MicrobladingPen");
  t->Root()->SetName("MicrobladingPen");
  platform::GameObject* root =
      ToolRoot(*t, "content/meshes/knife_body",
               {"materials/tool_metal", "materials/tool_lilac", "materials/knife_pigment"});
  // The head is an object of its own, so it can be turned without the body. The -90 degree turn
  // takes the blade's -y to the root's +z, where its edge reaches 0.0046, just past the probe at
  // 0.004.
  platform::GameObject* head = platform::GameObject::Create("head", root->GetTransform());
  head->GetTransform()->SetLocalEulerAngles({-90, 0, 0});
  head->AddComponent<platform::MeshFilter>()->SetMesh(
      Resources::Load<platform::Mesh>("content/meshes/knife_head").Get());
  head->AddComponent<platform::MeshRenderer>()->SetMaterial(
      Resources::Load<platform::Material>("materials/tool_metal").Get());
  Probe(*root, {0, 0, 0.004f});
  return t;
}

std::unique_ptr<platform::Template> BuildPencilTemplate() {
  auto t = std::make_unique<platform::Template>("CreamPencil");
  t->Root()->SetName("CreamPencil");
  platform::GameObject* root =
      ToolRoot(*t, "content/meshes/pencil",
               {"materials/tool_cream", "materials/tool_wood", "materials/tool_mint"});
  // The inverse pose cancels the root's working rotation, so in that pose the probe is aligned
  // with the root's parent.
  Probe(*root, {0, 0, 0}, glm::inverse(kPencilPose));
  return t;
}

std::unique_ptr<platform::Template> BuildSpongeTemplate() {
  auto t = std::make_unique<platform::Template>("Sponge");
  t->Root()->SetName("Sponge");
  platform::GameObject* root = ToolRoot(*t, "content/meshes/sponge", {"materials/tool_sponge"});
  // The sponge's path starts at the origin, so the probe lies on its working point.
  Probe(*root, {0, 0, 0});
  return t;
}

std::unique_ptr<platform::Template> BuildGuidePenTemplate() {
  auto t = std::make_unique<platform::Template>("GuidePen");
  t->Root()->SetName("GuidePen");
  platform::GameObject* root =
      ToolRoot(*t, "content/meshes/guide_pen",
               {"materials/tool_dark", "materials/tool_white", "materials/tool_pink"});
  // The pen's shaft begins at the origin, which puts the probe at the drawing tip.
  Probe(*root, {0, 0, 0});
  return t;
}

}  // namespace game::content
