// Lighting: a directional key light (the first active and enabled Light whose role is Key), an
// optional directional fill light (the first such Light whose role is Fill) and an ambient colour.
// Each light shines along its transform's forward. The fill is meant to be soft and dim: the
// shaders wrap it far past its terminator and give it no highlight, so it lifts the key's shadow
// side without a second hard edge.
#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace platform {

enum class LightRole { Key, Fill };

class Light : public Component {
 public:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  Color LightColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  LightRole Role() const { return role_; }
  void SetRole(LightRole role) { role_ = role; }

  // The key light the renderer uses; null if the scene has none (then only ambient and the fill
  // show).
  static Light* Directional();
  // The fill light; null if the scene has none (then the shaders get a black fill).
  static Light* Fill();

 private:
  Color color_{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity_ = 1.0f;
  LightRole role_ = LightRole::Key;
};

class RenderSettings {
 public:
  RenderSettings() = delete;
  static Color AmbientLight();
  static void SetAmbientLight(const Color& color);
};

}  // namespace platform
