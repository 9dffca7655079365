// Builds small collider scenes on a headless host whose frames are one fixed step long.
#pragma once

#include <gtest/gtest.h>

#include "platform/host/headless_host.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

namespace platform::testing {

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

class PhysicsScene : public ::testing::Test {
 protected:
  // One fixed step (0.02 s) per frame, so trigger notifications line up with frames.
  HeadlessHost host{{.timeStep = 0.02f}};

  static GameObject* Object(const char* name, Vector3 position, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    go->SetLayer(layer);
    return go;
  }
  static BoxCollider* Box(const char* name, Vector3 position, Vector3 size = {1, 1, 1},
                          int layer = 0) {
    auto* box = Object(name, position, layer)->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }
  static SphereCollider* Sphere(const char* name, Vector3 position, float radius = 0.5f,
                                int layer = 0) {
    auto* sphere = Object(name, position, layer)->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    return sphere;
  }
  // A square of side `side` in the object's xy plane, facing -z (towards a viewer looking
  // along +z), as two triangles with uv from (0, 0) at the bottom left to (1, 1).
  static TriangleMeshData Quad(float side = 2.0f) {
    float h = side / 2;
    TriangleMeshData quad;
    quad.positions = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    quad.triangles = {0, 1, 2, 0, 2, 3};
    quad.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    return quad;
  }
  static MeshCollider* MeshQuad(const char* name, Vector3 position, float side = 2.0f) {
    auto* mesh = Object(name, position)->AddComponent<MeshCollider>();
    mesh->SetTriangles(Quad(side));
    return mesh;
  }
};

}  // namespace platform::testing
