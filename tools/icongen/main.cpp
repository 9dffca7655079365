// The icon generator: renders the game's icon from its own content with its own renderer, a
// customer's face close up (brows, eyes, the salon's pink behind) in the game's own lights, cut to
// a disc with a soft edge on a transparent square. Run at build time; the install ships the result.
//
//   browsalon_icongen OUT.png [SIZE]      SIZE 16..1024, default 256
//
// Needs an offscreen GL ES 3.0 context (SDL's offscreen driver on Mesa); exits 1 with the reason
// when it cannot render or write.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/content/content_library.h"
#include "game/content/level_looks.h"
#include "game/content/salon_lights.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/render/graphics_device.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/texture2d.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/template.h"
#include "platform/scene/transform.h"

namespace {

using namespace platform;

// The face's place in the scene (as the game sets it: head at z 0.46 turned to face the camera)
// and the part of it the icon shows: the brows and eyes, from the forehead to the nose.
constexpr float kHeadZ = 0.46f;
constexpr float kViewCentreY = -0.004f;
constexpr float kViewHalfHeight = 0.062f;
constexpr float kFaceZ = 0.392f;  // the brow skin, the depth the view is framed at
// The customer whose look the icon wears: chestnut brows on tan skin read well when small.
constexpr int kIconLevel = 4;

// Dresses the head template's copy as the level's customer: her skin, her hair in its colour and
// style, her brows' colour, groomed as they leave the salon (no stray hairs).
void Dress(GameObject* head, int level) {
  Transform* root = head->GetTransform();
  const game::content::LevelLook& look =
      game::content::LevelLooks()[static_cast<size_t>(level - 1)];
  auto* body = root->Find(game::content::HeadNames::kBody)
                   ->GetGameObject()
                   ->GetComponent<SkinnedMeshRenderer>();
  std::vector<Material*> materials = body->GetMaterials();
  materials[0] = Resources::Load<Material>(game::content::SkinMaterialPath(level)).Get();
  body->SetMaterials(materials);
  auto* hair = root->Find(game::content::HeadNames::kHair)
                   ->GetGameObject()
                   ->GetComponent<SkinnedMeshRenderer>();
  hair->SetMaterial(Resources::Load<Material>(game::content::HairMaterialPath(level)).Get());
  if (Mesh* style = Resources::Load<Mesh>(game::content::HairMeshPath(look.hairStyle)).Get())
    hair->SetSharedMesh(style);
  Material* brow = Resources::Load<Material>(game::content::BrowMaterialPath(level)).Get();
  for (const char* name :
       {game::content::HeadNames::kFinalRight, game::content::HeadNames::kFinalLeft}) {
    Transform* brows = root->Find(name);
    for (int i = 0; brows && i < brows->ChildCount(); ++i) {
      brows->GetChild(i)->GetGameObject()->GetComponent<Renderer>()->SetMaterial(brow);
    }
  }
  for (const char* name :
       {game::content::HeadNames::kCullingRight, game::content::HeadNames::kCullingLeft}) {
    if (Transform* strays = root->Find(name)) strays->GetGameObject()->SetActive(false);
  }
}

// Sets up the camera, the salon's lights and the head; renders one picture of `size` x `size`.
std::unique_ptr<Texture2D> RenderFace(int size) {
  game::content::RegisterContentLibrary();
  GameObject* cameraObject = GameObject::Create("Icon Camera");
  cameraObject->GetTransform()->SetPosition({0, kViewCentreY, 0});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetMainTagged(true);
  const float fov = 2 * std::atan(kViewHalfHeight / kFaceZ) * 180 / 3.14159265f;
  camera->SetFieldOfView(fov);
  camera->SetNearClipPlane(0.01f);
  camera->SetFarClipPlane(5);
  camera->SetBackgroundColor(Color(0.95f, 0.85f, 0.87f, 1));
  std::unique_ptr<RenderTexture> target = RenderTexture::Create(size, size, 24, 4, "icon");
  if (!target) return nullptr;
  camera->SetTargetTexture(target.get());

  game::content::AddSalonLights();

  GameObject* head = Instantiate(Resources::Load<Template>("content/head").Get());
  if (!head) return nullptr;
  head->GetTransform()->SetLocalPosition({0, -0.01f, kHeadZ});
  head->GetTransform()->SetLocalEulerAngles({0, 180, 0});
  Dress(head, kIconLevel);

  camera->Render();
  RenderTexture::SetActive(target.get());
  auto image = Texture2D::Create(size, size, TextureFormat::RGBA32, false, "icon");
  const bool read =
      image &&
      image->ReadPixels(Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), 0, 0);
  RenderTexture::SetActive(nullptr);
  return read ? std::move(image) : nullptr;
}

// Cuts the square picture to a disc: alpha falls from 1 to 0 over the last pixel of the radius.
void CutToDisc(Texture2D& image) {
  const float size = static_cast<float>(image.Width());
  const float centre = size / 2, radius = size / 2 - 1;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const float distance = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
      const float coverage = std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
      Color32 pixel = image.GetPixel32(x, y);
      pixel.a = static_cast<uint8_t>(std::lround(coverage * 255));
      image.SetPixel32(x, y, pixel);
    }
  }
}

}  // namespace

// The whole of `text` as a side in pixels, 16..1024.
bool ParseSide(const std::string& text, int& side) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, side);
  return ec == std::errc() && ptr == end && side >= 16 && side <= 1024;
}

int main(int argc, char** argv) {
  int size = 256;
  if (argc < 2 || argc > 3 || (argc == 3 && !ParseSide(argv[2], size))) {
    std::fprintf(stderr, "usage: browsalon_icongen OUT.png [SIZE 16..1024]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  HeadlessHost host({.width = size, .height = size});
  if (!GraphicsDevice::Start(BackendKind::Offscreen, size, size)) {
    std::fprintf(stderr,
                 "browsalon_icongen: no OpenGL ES 3.0 context to render the icon with "
                 "(needs SDL's offscreen driver and Mesa's EGL)\n");
    return 1;
  }
  std::unique_ptr<Texture2D> image = RenderFace(size);
  if (!image) {
    std::fprintf(stderr, "browsalon_icongen: the face could not be rendered (the log says why)\n");
    return 1;
  }
  CutToDisc(*image);
  const std::vector<uint8_t> png = image->EncodeToPNG();
  std::error_code error;
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), error);
  const std::filesystem::path partial = out.string() + ".part";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (png.empty() || !file.flush()) {
      std::fprintf(stderr, "browsalon_icongen: cannot write %s\n", partial.c_str());
      return 1;
    }
  }
  std::filesystem::rename(partial, out, error);
  if (error) {
    std::fprintf(stderr, "browsalon_icongen: cannot write %s: %s\n", out.c_str(),
                 error.message().c_str());
    return 1;
  }
  return 0;
}
