#include "platform/paint/paintable_texture.h"

#include "platform/core/log.h"
#include "platform/render/material.h"

namespace platform {

PaintableTexture::PaintableTexture(const PaintableTexture& other)
    : Behaviour(other),
      Slot(other.Slot),
      MaterialIndex(other.MaterialIndex),
      Width(other.Width),
      Height(other.Height),
      BaseColor(other.BaseColor),
      UsePainterColor(other.UsePainterColor),
      PaintColor(other.PaintColor) {}

PaintableTexture::~PaintableTexture() = default;

void PaintableTexture::Awake() {
  texture_ = Texture2D::Create(Width, Height, TextureFormat::RGBA32, false,
                               GetGameObject()->Name() + " " + Slot);
  if (!texture_) return;  // the size was refused and reported
  // Painted every frame of a stroke: each upload goes to the GL copy the frame in flight does
  // not sample, and only the stamped rectangle goes up.
  texture_->SetDoubleBuffered(true);
  Clear();
}

void PaintableTexture::OnEnable() {
  Bind();
}

namespace {

// What a texture slot shows while no texture is set in it.
Color32 UnsetSlotColor(DefaultTexture kind) {
  switch (kind) {
    case DefaultTexture::White:
      return Color32(255, 255, 255, 255);
    case DefaultTexture::Clear:
      return Color32(0, 0, 0, 0);
    case DefaultTexture::Bump:
      return Color32(128, 128, 255, 255);
  }
  return Color32(255, 255, 255, 255);
}

}  // namespace

void PaintableTexture::Bind() {
  if (!texture_) return;
  auto report = [this](const std::string& what) {
    if (reportedBinding_) return;
    reportedBinding_ = true;
    Log::Error("PaintableTexture [" + GetGameObject()->Name() + "]: " + what);
  };
  Renderer* renderer = GetComponent<Renderer>();
  if (renderer == nullptr) return report("NO renderer to show the painted texture");
  std::vector<Material*> materials = renderer->GetMaterials();
  if (MaterialIndex < 0 || MaterialIndex >= static_cast<int>(materials.size()) ||
      materials[static_cast<size_t>(MaterialIndex)] == nullptr) {
    return report("NO material " + std::to_string(MaterialIndex) + " on the renderer");
  }
  Material* material = materials[static_cast<size_t>(MaterialIndex)];
  if (!material->HasProperty(Slot)) {
    return report("material [" + material->Name() + "] has no texture slot [" + Slot + "]");
  }
  // A blank layer that looks like the empty slot is left out of it: the picture is the same,
  // and the shader can then leave the layer out of its drawing.
  const ShaderProperty* property =
      material->GetShader() ? material->GetShader()->FindProperty(Slot) : nullptr;
  Texture* shown = blank_ && property != nullptr &&
                           Color32(BaseColor) == UnsetSlotColor(property->defaultTexture)
                       ? nullptr
                       : texture_.get();
  Texture* current = material->GetTexture(Slot);
  if (current != shown && (shown != nullptr || current == texture_.get())) {
    material->SetTexture(Slot, shown);
  }
}

bool PaintableTexture::Stamp(Vector2 uv, const Brush& brush) {
  if (!texture_ || !IsActiveAndEnabled()) return false;
  blank_ = false;
  if (!dirty_) Bind();  // once per batch of stamps
  if (UsePainterColor) {
    brush.Stamp(*texture_, uv);
  } else {
    Brush own = brush;
    own.color = PaintColor;
    own.Stamp(*texture_, uv);
  }
  dirty_ = true;
  return true;
}

void PaintableTexture::Apply() {
  if (!texture_ || !dirty_) return;
  texture_->Apply(false);
  dirty_ = false;
}

void PaintableTexture::Clear() {
  if (!texture_) return;
  texture_->Fill(Color32(BaseColor));
  texture_->Apply(false);
  dirty_ = false;
  blank_ = true;
  if (IsActiveAndEnabled()) Bind();
}

}  // namespace platform
