// The tools: razor, microblading pen, cream pencil, sponge and guide pen, as templates.
//
// Each template's root carries the tool's mesh (a mesh filter and a mesh renderer with one
// material per sub-mesh), so a collider added to the root fits itself to the tool. Each has a
// child "probe" at the working tip whose forward (+z) points into the skin (world +z) when the
// tool is in its working pose. The razor's probe carries the blade box (a trigger box collider
// across the blade); the microblading pen has its blade on a separate child "head".
// Working poses: razor, pen and guide pen unrotated; the pencil at local Euler (-160, 0, 0); the
// sponge unrotated. All are between 0.08 and 0.12 long.
#pragma once

#include <memory>

namespace platform {
class Mesh;
class Template;
}  // namespace platform

namespace game::content {

std::unique_ptr<platform::Template> BuildRazorTemplate();
std::unique_ptr<platform::Template> BuildKnifeTemplate();
std::unique_ptr<platform::Template> BuildPencilTemplate();
std::unique_ptr<platform::Template> BuildSpongeTemplate();
std::unique_ptr<platform::Template> BuildGuidePenTemplate();

// The meshes the templates show ("content/meshes/<name>").
std::unique_ptr<platform::Mesh> BuildRazorMesh();
std::unique_ptr<platform::Mesh> BuildKnifeBodyMesh();
std::unique_ptr<platform::Mesh> BuildKnifeHeadMesh();
std::unique_ptr<platform::Mesh> BuildPencilMesh();
std::unique_ptr<platform::Mesh> BuildSpongeMesh();
std::unique_ptr<platform::Mesh> BuildGuidePenMesh();

}  // namespace game::content
