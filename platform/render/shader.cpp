/*
 * Builds GLSL programs on demand and keeps one for each combination of optional source parts that
 * is asked for. A bit mask, the variant, ties the steps together: a material's values choose its
 * bits, each set bit becomes a #define in both stages, and the mask finds the entry holding the
 * program and its uniform locations. Callers ask for a variant's program before its locations,
 * since those are read from the program already built.
 */
#include "platform/render/shader.h"

#include <iterator>
#include <memory>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/render/graphics_device.h"
#include "platform/render/material.h"

namespace platform {
namespace {

// Built once and never destroyed, like the context the programs live in.
std::vector<std::unique_ptr<Shader>>& Library() {
  static auto* library = [] {
    auto* shaders = new std::vector<std::unique_ptr<Shader>>;
    shaders->push_back(std::make_unique<Shader>(SkinShaderDefinition(), SkinShaderParts()));
    shaders->push_back(std::make_unique<Shader>(HairShaderDefinition(false)));
    shaders->push_back(std::make_unique<Shader>(HairShaderDefinition(true)));
    for (ShaderDefinition& d : BasicShaderDefinitions()) {
      // The parts are looked up before d is moved from, because the lookup reads d.name.
      std::vector<ShaderPart> parts = BasicShaderParts(d.name);
      shaders->push_back(std::make_unique<Shader>(std::move(d), std::move(parts)));
    }
    return shaders;
  }();
  return *library;
}

GLuint Compile(GLenum stage, const char* source, const std::string& shaderName) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    Log::Error("Shader [" + shaderName +
               "]: " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               " stage does not compile: " + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// `stage`'s source with a #define for every part of `variant`, after the #version line.
std::string WithParts(const char* stage, const std::vector<ShaderPart>& parts, uint32_t variant) {
  std::string source = stage ? stage : "";
  std::string defines;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (variant & (1u << i)) defines += "#define " + parts[i].define + "\n";
  }
  // GLSL wants #version ahead of other code, so the defines go right after its line: in "#version
  // 300 es\n" the newline is at 15 and they are inserted at 16.
  const size_t afterVersion = source.rfind("#version", 0) == 0 ? source.find('\n') : 0;
  source.insert(afterVersion == std::string::npos ? source.size() : afterVersion + 1, defines);
  return source;
}

}  // namespace

Shader::Shader(ShaderDefinition definition, std::vector<ShaderPart> parts)
    : Object(definition.name), definition_(std::move(definition)), parts_(std::move(parts)) {
  if (parts_.size() > 8) {
    Log::Error("Shader [" + Name() + "]: " + std::to_string(parts_.size()) +
               " parts; the first 8 are kept");
    parts_.resize(8);
  }
  for (const ShaderPart& part : parts_) {
    std::vector<size_t>& factors = partFactors_.emplace_back();
    for (const std::string& name : part.factors) {
      const ShaderProperty* property = FindProperty(name);
      if (property == nullptr) {
        Log::Error("Shader [" + Name() + "]: part " + part.define + " names [" + name +
                   "], which it does not declare; the part is always drawn");
        continue;
      }
      factors.push_back(static_cast<size_t>(property - definition_.properties.data()));
    }
  }
  // VariantEntry masks its argument, so there are never more entries than this (32 for the skin's
  // five parts, 256 for eight). The vector therefore never reallocates, and references to entries
  // stay valid while others are added.
  compiled_.reserve(AllParts() + 1u);
}

Shader::~Shader() {
  for (Compiled& compiled : compiled_) {
    if (unsigned p = compiled.program.Current()) glDeleteProgram(p);
  }
}

// A part without factors is always in. With the skin's _Detail01 set, its other textures unset and
// _StrokeRelief.w 0, only bit 2 (SKIN_PAINTED) is set and the result is 4.
uint32_t Shader::VariantFor(const Material& material) const {
  uint32_t variant = 0;
  for (size_t i = 0; i < partFactors_.size(); ++i) {
    bool shown = true;
    for (size_t index : partFactors_[i]) {
      const ShaderProperty& property = definition_.properties[index];
      if (property.type == ShaderPropertyType::Texture) {
        if (material.TextureOf(property) == nullptr) shown = false;
        continue;
      }
      const Vector4 value = material.ValueOf(property);
      // Colours and vectors count by w alone, so black with alpha 1 still shows its part.
      if ((property.type == ShaderPropertyType::Float ? value.x : value.w) == 0.0f) shown = false;
    }
    if (shown) variant |= 1u << i;
  }
  return variant;
}

Shader::Compiled& Shader::VariantEntry(uint32_t variant) {
  // Bits beyond the parts are dropped so that masks meaning the same program share an entry: with
  // two parts, 7 becomes 3.
  variant &= AllParts();
  for (Compiled& compiled : compiled_) {
    if (compiled.variant == variant) return compiled;
  }
  Compiled& added = compiled_.emplace_back();
  added.variant = variant;
  return added;
}

Shader* Shader::Find(std::string_view name) {
  for (const auto& shader : Library()) {
    if (shader->Name() == name) return shader.get();
  }
  Log::Error("Shader.Find: no shader named [" + std::string(name) + "]");
  return nullptr;
}

std::vector<std::string> Shader::BuiltInNames() {
  std::vector<std::string> names;
  for (const auto& shader : Library()) names.push_back(shader->Name());
  return names;
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const ShaderProperty& p : definition_.properties) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

unsigned Shader::Program(uint32_t variant) {
  if (!GraphicsDevice::IsStarted()) return 0;
  Compiled& compiled = VariantEntry(variant);
  if (unsigned p = compiled.program.Current()) return p;
  // A failure is remembered for the current device generation, so a broken shader is not compiled
  // and logged again on every draw; a new generation gets another try.
  if (compiled.failed && compiled.failedGeneration == GraphicsDevice::Generation()) return 0;
  // locations_ belongs to the full program, so only building that one empties it, including any -1
  // stored before the program existed.
  if (compiled.variant == AllParts()) locations_.clear();
  // GL may reuse a lost context's program name. Zero is no program's name, so the location getters
  // see a mismatch and look everything up again.
  compiled.locationsProgram = 0;
  const std::string vertex = WithParts(definition_.vertexSource, parts_, compiled.variant);
  const std::string fragment = WithParts(definition_.fragmentSource, parts_, compiled.variant);
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex.c_str(), Name());
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment.c_str(), Name()) : 0;
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {0};
      glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
      Log::Error("Shader [" + Name() + "]: does not link: " + log);
      glDeleteProgram(program);
      program = 0;
    }
  }
  // A shader still attached to the program is only marked here; GL frees it along with the
  // program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  GraphicsDevice::CheckErrors(("building shader [" + Name() + "]").c_str());
  if (program == 0) {
    compiled.failed = true;
    compiled.failedGeneration = GraphicsDevice::Generation();
    return 0;
  }
  compiled.program.Set(program);
  return program;
}

void Shader::CacheLocations(Compiled& compiled) {
  // The order must follow Builtin, whose values index builtins; the assertion checks only the
  // count.
  static const char* const kNames[] = {"u_ObjectToWorld", "u_NormalMatrix", "u_MatrixVP",
                                       "u_CameraPos",     "u_LightDir",     "u_LightColor",
                                       "u_FillDir",       "u_FillColor",    "u_Ambient"};
  static_assert(std::size(kNames) == static_cast<size_t>(Builtin::Count));
  const unsigned program = compiled.program.Current();
  for (size_t i = 0; i < std::size(kNames); ++i) {
    compiled.builtins[i] = program ? glGetUniformLocation(program, kNames[i]) : -1;
  }
  compiled.propertyLocations.clear();
  // Locations keep the order of Properties(), so one index serves both. A uniform this variant
  // does not use gives -1, which glUniform calls ignore.
  for (const ShaderProperty& property : definition_.properties) {
    compiled.propertyLocations.push_back(
        program ? glGetUniformLocation(program, property.name.c_str()) : -1);
  }
  compiled.locationsProgram = program;
}

// Misses are cached too, so an absent name is asked of GL once. Without a program the stored
// answer is -1 until a build of the full program clears the map.
int Shader::UniformLocation(const std::string& name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  unsigned program = VariantEntry(AllParts()).program.Current();
  int location = program ? glGetUniformLocation(program, name.c_str()) : -1;
  locations_.emplace(name, location);
  return location;
}

}  // namespace platform
