// A tool dragged over a ray-cast surface: the pointer presses the tool's box collider through the
// main camera, the tool follows the pointer in its depth plane and rides on a tilted mesh
// collider below it, printing the texture coordinate under it each frame.
//
//   build/samples/sample_drag_over_surface
#include <cstdio>

#include "platform/host/headless_host.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/behaviour.h"

using namespace platform;

namespace {

constexpr int kSurfaceLayer = 8;

// Follows the pointer while dragged and snaps onto the surface with a short ray along +z.
struct DragOnSurface : Behaviour {
  float depth = 0.0f;
  Vector2 uv{-1, -1};
  void OnPointerPressed() override {
    depth = glm::length(GetTransform()->Position() - Camera::Main()->GetTransform()->Position());
  }
  void OnPointerDragged() override {
    Vector2 pointer = Engine::Current()->Input().MousePosition();
    Vector3 p = Camera::Main()->ScreenToWorldPoint(Vector3(pointer, depth));
    GetTransform()->SetPosition(p);
    if (auto hit = Physics::Raycast(p - Vector3(0, 0, 1), {0, 0, 1}, 2.0f, 1u << kSurfaceLayer)) {
      GetTransform()->SetPosition(hit->point);
      uv = hit->textureCoord;
    }
  }
};

}  // namespace

int main() {
  HeadlessHost host({.width = 1080, .height = 1920, .timeStep = 1.0f / 60.0f, .seed = 1});
  GameObject* eye = GameObject::Create("camera");
  eye->GetTransform()->SetPosition({0, 0, -10});
  eye->AddComponent<Camera>()->SetMainTagged(true);

  // A 4 x 4 square facing the camera, turned 30 degrees about y.
  GameObject* surface = GameObject::Create("surface");
  surface->SetLayer(kSurfaceLayer);
  surface->GetTransform()->SetEulerAngles({0, 30, 0});
  TriangleMeshData square;
  square.positions = {{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}};
  square.triangles = {0, 1, 2, 0, 2, 3};
  square.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  surface->AddComponent<MeshCollider>()->SetTriangles(square);

  GameObject* tool = GameObject::Create("pencil");
  tool->GetTransform()->SetPosition({0, 0, -0.5f});
  tool->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
  auto* drag = tool->AddComponent<DragOnSurface>();

  Vector3 start = Camera::Main()->WorldToScreenPoint(tool->GetTransform()->Position());
  host.PointerDown({start.x, start.y});
  for (int frame = 1; frame <= 10; ++frame) {
    host.PointerMove({start.x + 25.0f * frame, start.y + 10.0f * frame});
    host.Step(1);
    Vector3 p = tool->GetTransform()->Position();
    std::printf("frame %2d  tool (%.3f, %.3f, %.3f)  uv (%.3f, %.3f)\n", frame, p.x, p.y, p.z,
                drag->uv.x, drag->uv.y);
  }
  host.PointerUp({0, 0});
  host.Step(1);
  // The tool ends on the surface, right of and above the centre.
  return drag->uv.x > 0.5f && drag->uv.y > 0.5f ? 0 : 1;
}
