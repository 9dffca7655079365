// The engine's shaders: GLSL ES 3.00 programs with declared properties and render state.
//
// Shaders are built in (shader_library.cpp) and found by name; they are never made by game code.
// A material may set only the properties its shader declares. The program is compiled on first
// use in a running context; a compile or link failure is logged once with the shader's name and
// the GL log, and the shader then draws nothing.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/rotation.h"
#include "platform/render/gl_name.h"

namespace platform {

enum class ShaderPropertyType { Color, Float, Vector, Texture };
// What a texture property samples when none is set.
enum class DefaultTexture { White, Clear, Bump };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vector4 defaultValue{0, 0, 0, 0};  // colours and vectors; .x for floats
  DefaultTexture defaultTexture = DefaultTexture::White;
};

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Off };

struct RenderState {
  BlendMode blend = BlendMode::Opaque;
  bool zWrite = true;
  bool zTest = true;
  CullMode cull = CullMode::Back;
  int queue = 2000;  // below 2500 opaque, draws front to back; from 2500 back to front
};

struct ShaderDefinition {
  std::string name;
  std::vector<ShaderProperty> properties;
  RenderState state;
  const char* vertexSource = nullptr;
  const char* fragmentSource = nullptr;
};

class Shader : public Object {
 public:
  explicit Shader(ShaderDefinition definition);
  ~Shader() override;

  // A built-in shader by name ("BrowSalon/Skin", "BrowSalon/EyebrowStrand",
  // "BrowSalon/VertexColor", "BrowSalon/Unlit", "BrowSalon/Lit", "BrowSalon/LitTransparent",
  // "BrowSalon/Sprite", "BrowSalon/UI"); null, with an error, for any other name.
  static Shader* Find(std::string_view name);
  static std::vector<std::string> BuiltInNames();

  const std::vector<ShaderProperty>& Properties() const { return definition_.properties; }
  const ShaderProperty* FindProperty(std::string_view name) const;
  const RenderState& State() const { return definition_.state; }

  // Compiles on first call; 0 without a context or when the program is broken.
  unsigned Program();
  // Location of a uniform of the program (-1 if it has none of that name). Program() first.
  int UniformLocation(const std::string& name);

  // The uniforms the renderer sets on every draw, looked up once per program.
  enum class Builtin {
    ObjectToWorld,
    NormalMatrix,
    MatrixVP,
    CameraPos,
    LightDir,
    LightColor,
    FillDir,
    FillColor,
    Ambient,
    Count
  };
  int BuiltinLocation(Builtin which) {
    if (locationsProgram_ != program_.name) CacheLocations();
    return builtins_[static_cast<int>(which)];
  }
  // The location of Properties()[index] (-1 when the program lacks it), cached like the above.
  int PropertyLocation(size_t index) {
    if (locationsProgram_ != program_.name) CacheLocations();
    return index < propertyLocations_.size() ? propertyLocations_[index] : -1;
  }

 private:
  ShaderDefinition definition_;
  GlName program_;
  bool failed_ = false;
  int failedGeneration_ = 0;
  std::map<std::string, int, std::less<>> locations_;
  void CacheLocations();
  unsigned locationsProgram_ = 0;
  int builtins_[static_cast<int>(Builtin::Count)] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::vector<int> propertyLocations_;
};

// Built-in definitions (one file per family of shaders).
ShaderDefinition SkinShaderDefinition();
ShaderDefinition HairShaderDefinition();
std::vector<ShaderDefinition> BasicShaderDefinitions();

}  // namespace platform
