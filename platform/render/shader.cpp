#include "platform/render/shader.h"

#include <iterator>
#include <memory>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/render/graphics_device.h"

namespace platform {
namespace {

// Built once and never destroyed, like the context the programs live in.
std::vector<std::unique_ptr<Shader>>& Library() {
  static auto* library = [] {
    auto* shaders = new std::vector<std::unique_ptr<Shader>>;
    shaders->push_back(std::make_unique<Shader>(SkinShaderDefinition()));
    shaders->push_back(std::make_unique<Shader>(HairShaderDefinition()));
    for (ShaderDefinition& d : BasicShaderDefinitions()) {
      shaders->push_back(std::make_unique<Shader>(std::move(d)));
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

}  // namespace

Shader::Shader(ShaderDefinition definition)
    : Object(definition.name), definition_(std::move(definition)) {}

Shader::~Shader() {
  if (unsigned p = program_.Current()) glDeleteProgram(p);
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

unsigned Shader::Program() {
  if (!GraphicsDevice::IsStarted()) return 0;
  if (unsigned p = program_.Current()) return p;
  if (failed_ && failedGeneration_ == GraphicsDevice::Generation()) return 0;
  locations_.clear();
  locationsProgram_ = 0;
  GLuint vs = Compile(GL_VERTEX_SHADER, definition_.vertexSource, Name());
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, definition_.fragmentSource, Name()) : 0;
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
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  GraphicsDevice::CheckErrors(("building shader [" + Name() + "]").c_str());
  if (program == 0) {
    failed_ = true;
    failedGeneration_ = GraphicsDevice::Generation();
    return 0;
  }
  program_.Set(program);
  return program;
}

void Shader::CacheLocations() {
  static const char* const kNames[] = {"u_ObjectToWorld", "u_NormalMatrix", "u_MatrixVP",
                                       "u_CameraPos",     "u_LightDir",     "u_LightColor",
                                       "u_FillDir",       "u_FillColor",    "u_Ambient"};
  static_assert(std::size(kNames) == static_cast<size_t>(Builtin::Count));
  const unsigned program = program_.Current();
  for (size_t i = 0; i < std::size(kNames); ++i) {
    builtins_[i] = program ? glGetUniformLocation(program, kNames[i]) : -1;
  }
  propertyLocations_.clear();
  for (const ShaderProperty& property : definition_.properties) {
    propertyLocations_.push_back(program ? glGetUniformLocation(program, property.name.c_str())
                                         : -1);
  }
  locationsProgram_ = program;
}

int Shader::UniformLocation(const std::string& name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  unsigned program = program_.Current();
  int location = program ? glGetUniformLocation(program, name.c_str()) : -1;
  locations_.emplace(name, location);
  return location;
}

}  // namespace platform
