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

class Material;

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

// A part of a shader that a material may not show: the sources keep it between
// "#ifdef <define>" and "#endif" (the shader is given its parts beside its definition), and a
// draw leaves it out of the program it uses when one of `factors` is zero for the draw's
// material (a float's value, a colour's alpha, a vector's w, a texture left unset). A layer faded
// to nothing or never set so costs no texture reads: on a software rasterizer every read is paid
// per pixel. The part's texture must then stand for nothing when unset (its default is neutral), so
// that leaving the part out draws the same picture.
struct ShaderPart {
  std::string define;
  std::vector<std::string> factors;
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
  // At most 8 parts (more are dropped, logged).
  explicit Shader(ShaderDefinition definition, std::vector<ShaderPart> parts = {});
  ~Shader() override;

  // A built-in shader by name ("BrowSalon/Skin", "BrowSalon/EyebrowStrand",
  // "BrowSalon/VertexColor", "BrowSalon/Unlit", "BrowSalon/Lit", "BrowSalon/LitTransparent",
  // "BrowSalon/Sprite", "BrowSalon/UI"); null, with an error, for any other name.
  static Shader* Find(std::string_view name);
  static std::vector<std::string> BuiltInNames();

  const std::vector<ShaderProperty>& Properties() const { return definition_.properties; }
  const ShaderProperty* FindProperty(std::string_view name) const;
  const RenderState& State() const { return definition_.state; }

  // The parts (bit i: parts[i]) a draw of `material` compiles in: those whose factors are all
  // non-zero.
  uint32_t VariantFor(const Material& material) const;
  // The program with every part in (Program()) or with the parts of `variant`; compiled on first
  // call; 0 without a context or when the program is broken.
  unsigned Program() { return Program(AllParts()); }
  unsigned Program(uint32_t variant);
  // Location of a uniform of the full program (-1 if it has none of that name). Program() first.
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
  // Of the program of `variant` (Program(variant) first).
  int BuiltinLocation(Builtin which, uint32_t variant) {
    Compiled& compiled = VariantEntry(variant);
    if (compiled.locationsProgram != compiled.program.name) CacheLocations(compiled);
    return compiled.builtins[static_cast<int>(which)];
  }
  int BuiltinLocation(Builtin which) { return BuiltinLocation(which, AllParts()); }
  // The location of Properties()[index] (-1 when the program lacks it), cached like the above.
  int PropertyLocation(size_t index, uint32_t variant) {
    Compiled& compiled = VariantEntry(variant);
    if (compiled.locationsProgram != compiled.program.name) CacheLocations(compiled);
    return index < compiled.propertyLocations.size() ? compiled.propertyLocations[index] : -1;
  }
  int PropertyLocation(size_t index) { return PropertyLocation(index, AllParts()); }

 private:
  // One program: the fragment stage with some of the parts compiled in.
  struct Compiled {
    uint32_t variant = 0;
    GlName program;
    bool failed = false;
    int failedGeneration = 0;
    unsigned locationsProgram = 0;
    int builtins[static_cast<int>(Builtin::Count)] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<int> propertyLocations;
  };
  uint32_t AllParts() const { return (1u << parts_.size()) - 1u; }
  Compiled& VariantEntry(uint32_t variant);
  void CacheLocations(Compiled& compiled);

  ShaderDefinition definition_;
  std::vector<ShaderPart> parts_;
  // For each part, the indices of its factors in the properties.
  std::vector<std::vector<size_t>> partFactors_;
  std::vector<Compiled> compiled_;
  std::map<std::string, int, std::less<>> locations_;
};

// Built-in definitions (one file per family of shaders).
ShaderDefinition SkinShaderDefinition();
// The hair shader culling back faces, or drawing both (BrowSalon/HairTwoSided).
ShaderDefinition HairShaderDefinition(bool twoSided);
std::vector<ShaderPart> SkinShaderParts();
std::vector<ShaderDefinition> BasicShaderDefinitions();
std::vector<ShaderPart> BasicShaderParts(std::string_view shaderName);

}  // namespace platform
