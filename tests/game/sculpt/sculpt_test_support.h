// A headless scene for sculptable-mesh tests: a 1125x2436 screen (VP space then has no aspect
// correction), a main camera at the origin looking along +z, and layers built from plain
// vertex lists with one blend shape. Layers sit at the origin with no rotation or scale, so a
// vertex's working position is also its world position and a brush placed on it projects to
// exactly the same VP point (the brush then strikes it at the centre, falloff 1).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/sculpt/sculptable_mesh.h"
#include "platform/host/headless_host.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace game::testing {

struct LayerSpec {
  std::string name = "layer";
  std::vector<platform::Vector3> positions{};
  std::vector<int> triangles{};
  std::vector<platform::Vector3> deltas{};  // the blend shape's delta positions
  bool collider = false;
};

class SculptTest : public ::testing::Test {
 protected:
  SculptTest() {
    platform::GameObject* object = platform::GameObject::Create("Main Camera");
    camera_ = object->AddComponent<platform::Camera>();
    camera_->SetMainTagged(true);
  }

  // The source mesh of a layer: positions, triangles, uv from x and y, and one blend shape.
  platform::Mesh* MakeMesh(const LayerSpec& layerDesc) {
    auto mesh = std::make_unique<platform::Mesh>(layerDesc.name + " mesh");
    mesh->SetVertices(layerDesc.positions);
    std::vector<platform::Vector2> uv;
    for (const platform::Vector3& p : layerDesc.positions) uv.emplace_back(p.x, p.y);
    mesh->SetUv(std::move(uv));
    mesh->SetTriangles(layerDesc.triangles);
    mesh->RecalculateNormals();
    mesh->AddBlendShapeFrame("raise", 100.0f, layerDesc.deltas, {}, {});
    meshes_.push_back(std::move(mesh));
    return meshes_.back().get();
  }

  // An active object with a skinned renderer of `layerDesc`'s mesh, optionally a mesh collider, and
  // a SculptableMesh (not yet prepared).
  SculptableMesh* MakeLayer(const LayerSpec& layerDesc) {
    platform::GameObject* object = platform::GameObject::Create(layerDesc.name);
    auto* renderer = object->AddComponent<platform::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(MakeMesh(layerDesc));
    if (layerDesc.collider) object->AddComponent<platform::MeshCollider>();
    return object->AddComponent<SculptableMesh>();
  }

  SculptableMesh* MakePrepared(const LayerSpec& layerDesc) {
    SculptableMesh* layer = MakeLayer(layerDesc);
    layer->Prepare();
    EXPECT_TRUE(layer->IsPrepared());
    return layer;
  }

  // A triangle with its first vertex on the camera's axis at depth 2 and the others far outside
  // any small brush around it. Only the first vertex has an offset.
  static LayerSpec AxisTriangle(platform::Vector3 firstOffset) {
    return {.positions = {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}},
            .triangles = {0, 1, 2},
            .deltas = {firstOffset, {0, 0, 0}, {0, 0, 0}}};
  }

  static platform::Mesh* WorkingMesh(const SculptableMesh& layer) {
    auto* filter = layer.GetComponent<platform::MeshFilter>();
    return filter != nullptr ? filter->GetMesh() : nullptr;
  }

  platform::HeadlessHost host_{{.width = 1125, .height = 2436}};
  platform::Camera* camera_ = nullptr;
  std::vector<std::unique_ptr<platform::Mesh>> meshes_;
};

}  // namespace game::testing
