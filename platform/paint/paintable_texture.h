// A texture that painters paint into, shown in a material texture slot of the renderer on the
// same object.
//
// When it wakes it makes its own Width × Height RGBA texture filled with BaseColor (it owns the
// texture and destroys it with itself). Whenever it is enabled, and again before each batch of
// stamps, it puts the texture into the slot named Slot of the renderer's material MaterialIndex,
// so a material replaced or instanced after the component woke picks the texture up with the
// next stroke. While the texture is blank (cleared and not painted since) and BaseColor is what
// the slot shows unset (the shader's default texture: a clear layer, a flat normal map), the
// slot is left unset instead, which draws the same and lets the shader skip the layer; the first
// stamp puts the texture in. While disabled it takes no paint and leaves the slot alone (the
// owner may clear it). A missing renderer, material or slot is reported once, naming the object;
// the texture still takes paint. Painters find it through the collider they hit: it must sit on the
// collider's object.
#pragma once

#include <memory>
#include <string>

#include "platform/math/color.h"
#include "platform/math/rotation.h"
#include "platform/paint/brush.h"
#include "platform/render/renderer.h"
#include "platform/render/texture2d.h"
#include "platform/scene/behaviour.h"

namespace platform {

class PaintableTexture : public Behaviour {
 public:
  PaintableTexture() = default;
  // Copies the settings; the copy makes its own texture when it wakes.
  PaintableTexture(const PaintableTexture& other);
  ~PaintableTexture() override;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  // Settings, read when the component wakes (Slot and MaterialIndex at every binding).
  std::string Slot = "_MainTex";
  int MaterialIndex = 0;
  int Width = 512;
  int Height = 512;
  Color BaseColor{0.0f, 0.0f, 0.0f, 0.0f};
  // Whether stamps take the painter's colour; when false they paint PaintColor with the
  // painter's brush shape instead (a layer that is not a colour, like a normal map beside the
  // painted colour layer, keeps its own kind of value).
  bool UsePainterColor = true;
  Color PaintColor{0.5f, 0.5f, 1.0f, 1.0f};

  // The painted texture; null before the component woke or when its size was refused.
  Texture2D* GetTexture() const { return texture_.get(); }

  // Stamps `brush` (in PaintColor unless UsePainterColor) at texture coordinate `uv`; false
  // (nothing painted) while the component is not active and enabled or has no texture. Changes
  // reach the GPU with Apply().
  bool Stamp(Vector2 uv, const Brush& brush);
  // Uploads the pixels painted since the last upload.
  void Apply();
  // Fills the texture with BaseColor again (and, if that is what the slot shows unset, takes it
  // out of the slot until the next stamp).
  void Clear();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  // Puts the texture into the slot (see above); reports a missing target once.
  void Bind();

  std::unique_ptr<Texture2D> texture_;
  bool dirty_ = false;
  bool blank_ = true;  // filled with BaseColor and not painted since
  bool reportedBinding_ = false;
};

}  // namespace platform
