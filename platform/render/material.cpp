/*
 * Keeps a material's own property values on top of the defaults its shader declares. The typed
 * getters and setters first go through Declared, which checks name and type against the current
 * shader and logs a mismatch; numeric reads then fall back to the shader's default, while writes
 * store an override. Colours, floats and vectors share one map of four-component values, and
 * textures have their own.
 */
#include "platform/render/material.h"

#include "platform/core/log.h"

namespace platform {
namespace {

const char* TypeName(ShaderPropertyType type) {
  switch (type) {
    case ShaderPropertyType::Color:
      return "colour";
    case ShaderPropertyType::Float:
      return "float";
    case ShaderPropertyType::Vector:
      return "vector";
    case ShaderPropertyType::Texture:
      return "texture";
  }
  return "";
}

}  // namespace

Material::Material(Shader* shader, std::string name) : Object(std::move(name)) {
  shader_ = shader ? shader : Shader::Find("BrowSalon/Unlit");
}

void Material::SetShader(Shader* shader) {
  if (shader == nullptr) {
    Log::Error("Material [" + Name() + "]: SetShader with no shader");
    return;
  }
  shader_ = shader;
  // Overrides the new shader does not declare are erased, so switching back later finds the
  // defaults; the rest carry over, matched by name alone.
  std::erase_if(values_, [&](const auto& kv) { return shader->FindProperty(kv.first) == nullptr; });
  std::erase_if(textures_,
                [&](const auto& kv) { return shader->FindProperty(kv.first) == nullptr; });
}

bool Material::HasProperty(std::string_view name) const {
  Shader* shader = shader_.Get();
  return shader != nullptr && shader->FindProperty(name) != nullptr;
}

// Returns the shader's declaration, or null after logging why, with operation naming the caller in
// the message. Callers answer null with a zero value or by storing nothing, so a misspelt name
// reads as zero or null and changes no state.
const ShaderProperty* Material::Declared(std::string_view name, ShaderPropertyType type,
                                         const char* operation) const {
  Shader* shader = shader_.Get();
  const ShaderProperty* property = shader ? shader->FindProperty(name) : nullptr;
  if (property == nullptr) {
    Log::Error("Material [" + Name() + "]: " + operation + ": shader [" +
               (shader ? shader->Name() : std::string("none")) + "] has no property [" +
               std::string(name) + "]");
    return nullptr;
  }
  // Color and Vector stand in for each other because both are stored as four floats; Float and
  // Texture must match exactly.
  if (property->type != type &&
      !(type == ShaderPropertyType::Vector && property->type == ShaderPropertyType::Color) &&
      !(type == ShaderPropertyType::Color && property->type == ShaderPropertyType::Vector)) {
    Log::Error("Material [" + Name() + "]: " + operation + ": property [" + std::string(name) +
               "] of shader [" + shader->Name() + "] is a " + TypeName(property->type) +
               ", not a " + TypeName(type));
    return nullptr;
  }
  return property;
}

// On BrowSalon/Hair, for example, _Glossiness reads 0.3 until SetFloat stores another value.
Vector4 Material::ValueOf(const ShaderProperty& property) const {
  auto it = values_.find(property.name);
  return it != values_.end() ? it->second : property.defaultValue;
}

Texture* Material::TextureOf(const ShaderProperty& property) const {
  auto it = textures_.find(property.name);
  // An unset texture gives null, not the default texture the shader declares, so the caller has to
  // allow for it.
  return it != textures_.end() ? it->second.Get() : nullptr;
}

Color Material::GetColor(std::string_view name) const {
  const ShaderProperty* p = Declared(name, ShaderPropertyType::Color, "GetColor");
  if (!p) return Color(0, 0, 0, 0);
  Vector4 v = ValueOf(*p);
  return Color(v.x, v.y, v.z, v.w);
}

void Material::SetColor(std::string_view name, const Color& color) {
  if (const ShaderProperty* p = Declared(name, ShaderPropertyType::Color, "SetColor")) {
    values_[p->name] = Vector4(color.r, color.g, color.b, color.a);
  }
}

float Material::GetFloat(std::string_view name) const {
  const ShaderProperty* p = Declared(name, ShaderPropertyType::Float, "GetFloat");
  return p ? ValueOf(*p).x : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
  if (const ShaderProperty* p = Declared(name, ShaderPropertyType::Float, "SetFloat")) {
    // A float occupies x, the component GetFloat reads back.
    values_[p->name] = Vector4(value, 0, 0, 0);
  }
}

Vector4 Material::GetVector(std::string_view name) const {
  const ShaderProperty* p = Declared(name, ShaderPropertyType::Vector, "GetVector");
  return p ? ValueOf(*p) : Vector4(0);
}

void Material::SetVector(std::string_view name, const Vector4& value) {
  if (const ShaderProperty* p = Declared(name, ShaderPropertyType::Vector, "SetVector")) {
    values_[p->name] = value;
  }
}

Texture* Material::GetTexture(std::string_view name) const {
  const ShaderProperty* p = Declared(name, ShaderPropertyType::Texture, "GetTexture");
  return p ? TextureOf(*p) : nullptr;
}

void Material::SetTexture(std::string_view name, Texture* texture) {
  const ShaderProperty* p = Declared(name, ShaderPropertyType::Texture, "SetTexture");
  if (!p) return;
  if (texture == nullptr) {
    // Erasing on null keeps the map to textures actually set; TextureOf returns null for a missing
    // entry.
    textures_.erase(p->name);
  } else {
    textures_[p->name] = texture;
  }
}

int Material::RenderQueue() const {
  // A negative renderQueue_ means no override: a material on BrowSalon/Hair then gives 2450, and
  // one without a shader 2000.
  if (renderQueue_ >= 0) return renderQueue_;
  Shader* shader = shader_.Get();
  return shader ? shader->State().queue : 2000;
}

}  // namespace platform
