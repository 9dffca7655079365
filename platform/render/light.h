// Lighting: one directional light (the first active and enabled Light in the scene) and an
// ambient colour. The light shines along its transform's forward.
#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace platform {

class Light : public Component {
 public:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  Color LightColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }

  // The light the renderer uses; null if the scene has none (then only ambient light shows).
  static Light* Directional();

 private:
  Color color_{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity_ = 1.0f;
};

class RenderSettings {
 public:
  RenderSettings() = delete;
  static Color AmbientLight();
  static void SetAmbientLight(const Color& color);
};

}  // namespace platform
