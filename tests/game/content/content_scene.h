// A small stage for looking at the generated content: the main camera at the origin looking
// along +z (vertical field of view 37 degrees), the salon's lights, the salon backdrop, the head at
// (0, -0.01, 0.46) with yaw 180, and a tool root at the origin.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/content/content_library.h"
#include "game/content/salon_lights.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture2d.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/template.h"
#include "platform/scene/transform.h"

namespace game::content::testing {

// Builds a scene in its constructor and turns it into images that tests can compare pixel by
// pixel. The constructor registers the content library before it loads the backdrop, and ties the
// camera to a render texture of the requested size. Callers then add a head or tools, change them
// or the camera through the returned pointers, and take a picture whenever the scene is as they
// want it.
class ContentStage {
 public:
  ContentStage(int width, int height) : width_(width), height_(height) {
    RegisterContentLibrary();
    platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
    camera_ = cameraObject->AddComponent<platform::Camera>();
    camera_->SetMainTagged(true);
    camera_->SetFieldOfView(37);
    camera_->SetNearClipPlane(0.01f);
    camera_->SetFarClipPlane(5);
    camera_->SetBackgroundColor(platform::Color(0.95f, 0.85f, 0.87f, 1));
    target_ = platform::RenderTexture::Create(width, height, 24, 4, "gallery");
    camera_->SetTargetTexture(target_.get());
    AddSalonLights();
    platform::Instantiate(platform::Resources::Load<platform::Template>("content/backdrop").Get());
    toolRoot_ = platform::GameObject::Create("Tools");
  }

  // Head() returns null until this has run. A further call instantiates another head, and head_
  // then points to the newest.
  platform::GameObject* AddHead() {
    head_ =
        platform::Instantiate(platform::Resources::Load<platform::Template>("content/head").Get());
    head_->GetTransform()->SetLocalPosition({0, -0.01f, 0.46f});
    head_->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    return head_;
  }

  // The position is local to the tool root, so moving ToolRoot() carries along the tools added
  // here.
  platform::GameObject* AddTool(const std::string& path, platform::Vector3 position) {
    platform::GameObject* tool = platform::Instantiate(
        platform::Resources::Load<platform::Template>(path).Get(), toolRoot_->GetTransform());
    tool->GetTransform()->SetLocalPosition(position);
    return tool;
  }

  // Renders afresh on each call, so two shots around a change show its effect. The caller owns the
  // returned image.
  std::unique_ptr<platform::Texture2D> Shoot() {
    camera_->Render();
    platform::RenderTexture::SetActive(target_.get());
    auto image =
        platform::Texture2D::Create(width_, height_, platform::TextureFormat::RGB24, false, "shot");
    // The rectangle, the image and the render texture share one size, so at 270 by 480 the whole
    // picture is copied unscaled.
    image->ReadPixels(platform::Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_)),
                      0, 0);
    platform::RenderTexture::SetActive(nullptr);
    return image;
  }

  platform::Camera* GetCamera() const { return camera_; }
  platform::GameObject* Head() const { return head_; }
  platform::GameObject* ToolRoot() const { return toolRoot_; }

 private:
  int width_, height_;
  platform::Camera* camera_ = nullptr;
  // Owned here while the camera gets a raw pointer, so the stage must outlive its shots.
  std::unique_ptr<platform::RenderTexture> target_;
  platform::GameObject* toolRoot_ = nullptr;
  platform::GameObject* head_ = nullptr;
};

}  // namespace game::content::testing
