// Materials: a shader and values for its named properties (colours, floats, vectors, textures).
//
// Copying a material makes an instance: same shader and values, a new object whose later
// changes do not touch the original. Only properties the shader declares can be read or set;
// anything else is an error naming the material, the shader and the property, and reads give
// the neutral value (black, 0, no texture). An unset property reads as the shader's default.
// Textures are observed, not owned.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/rotation.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace platform {

class Material : public Object {
 public:
  // A material of `shader` (the unlit shader when null).
  explicit Material(Shader* shader, std::string name = "Material");
  Material(const Material& other) = default;

  Shader* GetShader() const { return shader_.Get(); }
  // Keeps the values of properties the new shader also declares.
  void SetShader(Shader* shader);

  bool HasProperty(std::string_view name) const;

  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& color);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  Vector4 GetVector(std::string_view name) const;
  void SetVector(std::string_view name, const Vector4& value);
  Texture* GetTexture(std::string_view name) const;
  // Null clears the texture (the shader's default then shows).
  void SetTexture(std::string_view name, Texture* texture);

  // The main colour "_Color" and main texture "_MainTex".
  Color MainColor() const { return GetColor("_Color"); }
  void SetMainColor(const Color& color) { SetColor("_Color", color); }
  Texture* MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

  // The draw order queue: the shader's unless set (-1 goes back to the shader's).
  int RenderQueue() const;
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  // Raw values for the renderer: the value set, else the shader default.
  Vector4 ValueOf(const ShaderProperty& property) const;
  Texture* TextureOf(const ShaderProperty& property) const;

 private:
  const ShaderProperty* Declared(std::string_view name, ShaderPropertyType type,
                                 const char* operation) const;

  Handle<Shader> shader_;
  std::map<std::string, Vector4, std::less<>> values_;
  std::map<std::string, Handle<Texture>, std::less<>> textures_;
  int renderQueue_ = -1;
};

}  // namespace platform
