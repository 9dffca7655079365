/*
 * Checks that a collider added to an object with a mesh takes its shape from that mesh, and that a
 * size set by hand or carried over by a clone is kept. The fixture supplies a thin strand mesh and
 * objects that show it through a MeshFilter. The last test casts rays to confirm that the fitted
 * shape is also the one queries hit.
 */
#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/world.h"

namespace platform::testing {
namespace {

class ColliderFitTest : public PhysicsScene {
 protected:
  // A hair-like strand: a thin quad 0.02 wide, 0.1 long along y, centred at (0, 0.05, 0).
  void SetUp() override {
    mesh.SetVertices({{-0.01f, 0, 0}, {-0.01f, 0.1f, 0}, {0.01f, 0.1f, 0}, {0.01f, 0, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
  }
  // The mesh filter goes on before the caller adds a collider, so the collider has a mesh to fit
  // when it is added.
  GameObject* Strand(const char* name, bool active = true) {
    GameObject* go = Object(name, {0, 0, 5});
    go->SetActive(active);
    go->AddComponent<MeshFilter>()->SetMesh(&mesh);
    return go;
  }
  Mesh mesh{"strand"};
};

TEST_F(ColliderFitTest, AddedCollidersFitTheObjectsMesh) {
  auto* box = Strand("box")->AddComponent<BoxCollider>();
  ExpectNear(box->Center(), {0, 0.05f, 0});
  ExpectNear(box->Size(), {0.02f, 0.1f, 0});
  auto* sphere = Strand("sphere")->AddComponent<SphereCollider>();
  // Half the longest side, 0.1 / 2, not half the diagonal, which would be about 0.051.
  EXPECT_NEAR(sphere->Radius(), 0.05f, 1e-6f);
  auto* capsule = Strand("capsule")->AddComponent<CapsuleCollider>();
  // The capsule runs along the longest side, y, and its radius is half the width, 0.02 / 2.
  EXPECT_EQ(capsule->Direction(), 1);
  EXPECT_NEAR(capsule->Height(), 0.1f, 1e-6f);
  EXPECT_NEAR(capsule->Radius(), 0.01f, 1e-6f);
  auto* meshCollider = Strand("mesh")->AddComponent<MeshCollider>();
  EXPECT_EQ(meshCollider->SharedMesh(), &mesh);
  // Without a mesh the defaults stay.
  EXPECT_EQ(Object("bare", {})->AddComponent<BoxCollider>()->Size(), Vector3(1, 1, 1));
}

TEST_F(ColliderFitTest, ASetShapeOrACopyIsNotRefitted) {
  GameObject* later = Strand("later", false);
  auto* box = later->AddComponent<BoxCollider>();
  box->SetSize({0.5f, 0.5f, 0.5f});  // before it wakes
  // Activation must not fit the box to the strand again, which would replace 0.5 with the mesh's
  // size.
  later->SetActive(true);
  EXPECT_EQ(box->Size(), Vector3(0.5f, 0.5f, 0.5f));

  GameObject* copy = Strand("copy");
  ASSERT_TRUE(copy->Attach(box->Clone()));
  EXPECT_EQ(copy->GetComponent<BoxCollider>()->Size(), Vector3(0.5f, 0.5f, 0.5f));

  // A box fitted to the strand is hit where the strand is.
  GameObject* hair = Strand("hair");
  hair->GetTransform()->SetPosition({3, 0, 5});
  hair->AddComponent<BoxCollider>();
  // The strand spans x from 2.99 to 3.01, so 3.015 misses it; a default box one unit wide would
  // have been hit.
  EXPECT_FALSE(Physics::Raycast({3.015f, 0.05f, 0}, {0, 0, 1}));
  auto hit = Physics::Raycast({3.005f, 0.09f, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->GetGameObject()->Name(), "hair");
}

}  // namespace
}  // namespace platform::testing
