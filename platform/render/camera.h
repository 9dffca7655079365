// Cameras: a view of the scene with its projection, conversions between world, screen and
// viewport space, and rendering into the screen or a render texture.
//
// Conventions: the projection is GL's perspective (view space looks along -z, clip w = -z, depth
// -1..1); the world-to-camera matrix is scale(1, 1, -1) * the camera transform's world-to-local.
// Screen space is pixels of the camera's target with the origin at the bottom left; viewport
// space is 0..1 the same way. WorldToScreenPoint gives (x px, y px, depth along the camera's
// forward); ScreenToWorldPoint(x, y, d) is the point at depth d on the ray through (x, y).
// The screen's size comes from the current engine (Engine::Screen).
//
// Screen fit: a uniform zoom and a shift applied after the projection, in normalized device
// coordinates (ndc' = zoom * ndc + shift), so a game can frame its subject on any screen shape
// without moving the camera: zoom < 1 shows more around the same view, a shift moves the picture
// on the screen. Every conversion below and every render of this camera honour it; the default
// (1, (0, 0)) is the plain projection.
#pragma once

#include <optional>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/ray.h"
#include "platform/math/rect.h"
#include "platform/math/rotation.h"
#include "platform/render/render_texture.h"
#include "platform/scene/component.h"

namespace platform {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  // The first active and enabled camera tagged main, in scene order; null if none.
  static Camera* Main();
  // Every active and enabled camera in the running scene, by depth, then scene order.
  static std::vector<Camera*> AllCameras();

  bool IsMainTagged() const { return mainTag_; }
  void SetMainTagged(bool main) { mainTag_ = main; }

  float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float distance) { near_ = distance; }
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float distance) { far_ = distance; }
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  float OrthographicSize() const { return orthographicSize_; }  // half the view height
  void SetOrthographicSize(float size) { orthographicSize_ = size; }

  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& color) { background_ = color; }
  CameraClearFlags ClearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  // Bit i set: objects on layer i are drawn.
  uint32_t CullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
  // Cameras draw to the screen in ascending depth.
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  // Normalized part of the target this camera draws into.
  Rect ViewportRect() const { return rect_; }
  void SetViewportRect(const Rect& rect) { rect_ = rect; }

  // Null draws to the screen.
  RenderTexture* TargetTexture() const { return target_.Get(); }
  void SetTargetTexture(RenderTexture* target) { target_ = target; }

  // A target that holds only part of the view: the camera renders as if into a target of
  // fullWidth x fullHeight (its projection, aspect and pixel rectangle are those of the full
  // view) and its target's pixel (0, 0) is the view's pixel (x, y). A capture of part of the
  // screen so renders, clears and resolves only that part. None: the target is the whole view.
  struct TargetWindow {
    int fullWidth = 0, fullHeight = 0;
    int x = 0, y = 0;
  };
  const std::optional<TargetWindow>& Window() const { return window_; }
  void SetTargetWindow(const std::optional<TargetWindow>& window) { window_ = window; }

  // Size in pixels of the part of the target this camera draws.
  int PixelWidth() const;
  int PixelHeight() const;
  Rect PixelRect() const;
  float Aspect() const;

  float ScreenFitZoom() const { return fitZoom_; }
  Vector2 ScreenFitShift() const { return fitShift_; }
  // Zoom values at or below zero are refused (logged) and leave the fit as it was.
  void SetScreenFit(float zoom, Vector2 shift);

  // The projection with the screen fit applied.
  Matrix4x4 ProjectionMatrix() const;
  // The projection of the field of view and aspect alone, without the screen fit.
  Matrix4x4 BaseProjectionMatrix() const;
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 CameraToWorldMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the screen point, away from the camera.
  Ray ScreenPointToRay(Vector2 screen) const;
  Ray ViewportPointToRay(Vector2 viewport) const;

  // Renders this camera once, now, into its target (or the screen). Logs an error and draws
  // nothing without a GL context.
  void Render();

 protected:
  // Enabled cameras are kept in a list, so the main camera and the frame's cameras are found
  // without walking the scene.
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Full target size in pixels (render texture or screen; the full view with a target window).
  void TargetSize(int& width, int& height) const;

  bool mainTag_ = false;
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  Color background_{0.19f, 0.30f, 0.47f, 0.0f};
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  uint32_t cullingMask_ = 0xFFFFFFFFu;
  float depth_ = 0.0f;
  Rect rect_{0, 0, 1, 1};
  Handle<RenderTexture> target_;
  std::optional<TargetWindow> window_;
  float fitZoom_ = 1.0f;
  Vector2 fitShift_{0.0f, 0.0f};
};

}  // namespace platform
