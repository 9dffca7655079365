// GLSL ES 3.00 pieces shared by the built-in shaders. Attribute locations match Mesh:
// 0 position, 1 normal, 2 tangent, 3 uv, 4 colour. The renderer sets the u_ uniforms per draw;
// u_LightDir and u_FillDir are unit vectors.
#pragma once

#define BROWSALON_GLSL_VERSION "#version 300 es\n"

// A vertex stage's start: the #version line, Mesh's attributes and the object's matrices.
#define BROWSALON_VERTEX_INPUTS                \
  BROWSALON_GLSL_VERSION                       \
  "layout(location = 0) in vec3 a_Position;\n" \
  "layout(location = 1) in vec3 a_Normal;\n"   \
  "layout(location = 2) in vec4 a_Tangent;\n"  \
  "layout(location = 3) in vec2 a_Uv;\n"       \
  "layout(location = 4) in vec4 a_Color;\n"    \
  "uniform mat4 u_ObjectToWorld;\n"            \
  "uniform mat3 u_NormalMatrix;\n"             \
  "uniform mat4 u_MatrixVP;\n"

// The camera's position and the lights, set per draw, for either stage.
#define BROWSALON_LIGHT_UNIFORMS \
  "uniform vec3 u_CameraPos;\n"  \
  "uniform vec3 u_LightDir;\n"   \
  "uniform vec3 u_LightColor;\n" \
  "uniform vec3 u_FillDir;\n"    \
  "uniform vec3 u_FillColor;\n"  \
  "uniform vec3 u_Ambient;\n"

// Vertex stage passing world position, normal, tangent, uv and colour.
#define BROWSALON_STANDARD_VERTEX                                             \
  BROWSALON_VERTEX_INPUTS                                                     \
  "out vec3 v_WorldPos;\n"                                                    \
  "out vec3 v_Normal;\n"                                                      \
  "out vec4 v_Tangent;\n"                                                     \
  "out vec2 v_Uv;\n"                                                          \
  "out vec4 v_Color;\n"                                                       \
  "void main() {\n"                                                           \
  "  vec4 world = u_ObjectToWorld * vec4(a_Position, 1.0);\n"                 \
  "  v_WorldPos = world.xyz;\n"                                               \
  "  v_Normal = u_NormalMatrix * a_Normal;\n"                                 \
  "  v_Tangent = vec4(mat3(u_ObjectToWorld) * a_Tangent.xyz, a_Tangent.w);\n" \
  "  v_Uv = a_Uv;\n"                                                          \
  "  v_Color = a_Color;\n"                                                    \
  "  gl_Position = u_MatrixVP * world;\n"                                     \
  "}\n"

// Fragment-stage inputs, the light uniforms and the fill light's helper.
#define BROWSALON_FRAGMENT_HEADER \
  BROWSALON_GLSL_VERSION          \
  "precision highp float;\n"      \
  "in vec3 v_WorldPos;\n"         \
  "in vec3 v_Normal;\n"           \
  "in vec4 v_Tangent;\n"          \
  "in vec2 v_Uv;\n"               \
  "in vec4 v_Color;\n" BROWSALON_LIGHT_UNIFORMS "out vec4 o_Color;\n" BROWSALON_FILL_LIGHT

// The fill light on a surface of normal n: diffuse only, wrapped past the terminator by `wrap`
// (0 a plain cosine, 1 reaching all the way round), per channel so skin can wrap red farthest.
#define BROWSALON_FILL_LIGHT                                                     \
  "vec3 FillLight(vec3 n, vec3 wrap) {\n"                                        \
  "  float ndf = dot(n, u_FillDir);\n"                                           \
  "  return clamp((vec3(ndf) + wrap) / (1.0 + wrap), 0.0, 1.0) * u_FillColor;\n" \
  "}\n"
