// The skin shader of the face: two base layers, the guide-line overlay, the painted stroke
// layers, and soft warm lighting.
//
// Layers, bottom to top:
//   _MainTex x _Color                       the skin
//   _MainTex2, faded by _MainTex2Alpha       the make-up, shown at the reveal
//   _Detail x _DetailColor, faded by _DetailAlpha   the guide-line overlay (1 shown, 0 gone)
//   _Detail01                                strokes painted with the knife (by their alpha)
//   _Normal01                                the strokes' relief, a tangent-space normal map
//   _StrokeRelief                            or: the relief from the strokes' coverage alone,
//                                            xyz the tangent-space normal where fully covered
// The make-up and the overlay are left out of the program while their fade is zero, and every
// layer while its texture is unset (an unset overlay or stroke layer is transparent, an unset
// normal map flat, so leaving them out draws the same). A stroke relief that is the same tilt
// wherever a stroke lies, painted with the strokes' brush, is _StrokeRelief (w 1) instead of a
// second painted map: it costs no texture read, and the strokes' alpha is its coverage.
//
// Lighting: skin scatters light under its surface, so the diffuse term wraps past the terminator
// and the red channel wraps farthest, which gives a warm soft falloff instead of a hard plastic
// edge; the highlight is broad and faint, and a slight warm rim lifts the silhouette. The fill
// light wraps farther still, so it opens the key's shadow side without a second terminator.
//
// Cost: the face covers most of the screen in tiny triangles, and a software rasterizer pays
// every instruction of this stage per pixel (whole blocks of pixels per triangle), so the work
// that does not vary across a triangle is done per vertex. The vertex stage turns the light, fill
// and view directions into the surface's tangent frame (tangent, bitangent, normal). Without a
// relief the normal is the frame's z axis, so the lighting depends only on those directions and
// the vertex stage does all of it (SKIN_FLAT): the fragment stage mixes the layers and applies
// it. With a relief the fragment stage lights the relief's normal as it reads it, with no frame
// to build. The highlight's power is a short chain of squarings instead of pow (see below). A
// layer whose texture is unset is left out of both stages (SkinShaderParts), as is the make-up
// while hidden.
#include "platform/render/shader.h"
#include "platform/render/shader_common.h"

namespace platform {
namespace {

// Without a relief the normal is the tangent frame's z axis: the lighting then depends only on
// the directions, which vary slowly over a triangle, so the vertex stage lights the skin and the
// fragment stage only mixes the layers (the face's triangles are a few pixels across, so this
// draws the same as per pixel). With a relief the fragment stage lights each pixel's normal.
#define SKIN_FLAT_SELECT                                                                   \
  "#if !defined(SKIN_RELIEF) && !(defined(SKIN_PAINTED) && defined(SKIN_STROKE_RELIEF))\n" \
  "#define SKIN_FLAT\n"                                                                    \
  "#endif\n"

// The lighting of a surface of tangent-space normal n (the z axis when left out), with the
// light, fill and view directions in the tangent frame: `shade` multiplies the skin's colour,
// `shine` is added. The vertex stage has no n argument; the fragment stage passes its own.
// The highlight's pow(n.h, g) for g = 8..64 is (1 - (1 - n.h) g / 8)^8: equal at the peak and
// for g = 8, and the highlight is faint (0.08 at most), so the two differ by under one 8-bit
// step.
#define SKIN_SHADE                                                                               \
  "#ifdef SKIN_FLAT\n"                                                                           \
  "void Shade(vec3 l, vec3 f, vec3 view, out vec3 shade, out vec3 shine) {\n"                    \
  "  const vec3 n = vec3(0.0, 0.0, 1.0);\n"                                                      \
  "#else\n"                                                                                      \
  "void Shade(vec3 l, vec3 f, vec3 view, out vec3 shade, out vec3 shine, vec3 n) {\n"            \
  "#endif\n"                                                                                     \
  "  vec3 v = normalize(view);\n"                                                                \
  "  float ndl = dot(n, l);\n"                                                                   \
  "  const vec3 wrap = vec3(0.55, 0.38, 0.30);\n"                                                \
  "  vec3 diffuse = clamp((vec3(ndl) + wrap) * (1.0 / (1.0 + wrap)), 0.0, 1.0);\n"               \
  "  diffuse *= diffuse * (3.0 - 2.0 * diffuse);\n"                                              \
  "  float s = max(1.0 - (1.0 - dot(n, normalize(l + v))) * mix(1.0, 8.0, _Smoothness), 0.0);\n" \
  "  s *= s;\n"                                                                                  \
  "  s *= s;\n"                                                                                  \
  "  s *= s;\n"                                                                                  \
  "  float specular = s * 0.08 * step(0.0, ndl);\n"                                              \
  "  float edge = 1.0 - max(dot(n, v), 0.0);\n"                                                  \
  "  float rim = edge * edge * edge * 0.12;\n"                                                   \
  "  const vec3 fillWrap = vec3(0.9, 0.7, 0.6);\n"                                               \
  "  vec3 fill = clamp((vec3(dot(n, f)) + fillWrap) * (1.0 / (1.0 + fillWrap)), 0.0, 1.0)\n"     \
  "            * u_FillColor;\n"                                                                 \
  "  shade = u_Ambient + diffuse * u_LightColor + fill + rim * vec3(1.0, 0.75, 0.6);\n"          \
  "  shine = specular * u_LightColor * vec3(1.0, 0.92, 0.85);\n"                                 \
  "}\n"

const char* const kSkinVertex = BROWSALON_VERTEX_INPUTS BROWSALON_LIGHT_UNIFORMS
    "out vec2 v_Uv;\n"
    "out vec4 v_Light;\n"  // the light direction in the tangent frame; w: 1 with a tangent
    "out vec3 v_Fill;\n"   // the fill light's direction in the tangent frame
    "out vec3 v_View;\n"   // towards the camera, in the tangent frame, not normalised
    SKIN_FLAT_SELECT
    "#ifdef SKIN_FLAT\n"
    "uniform float _Smoothness;\n"
    "out vec3 v_Shade;\n"  // what multiplies the skin's colour: ambient, key, fill and rim
    "out vec3 v_Shine;\n"  // the highlight, added
    SKIN_SHADE
    "#endif\n"
    "void main() {\n"
    "  vec4 world = u_ObjectToWorld * vec4(a_Position, 1.0);\n"
    "  vec3 n = normalize(u_NormalMatrix * a_Normal);\n"
    "  vec3 t = mat3(u_ObjectToWorld) * a_Tangent.xyz;\n"
    "  t -= n * dot(n, t);\n"
    "  float hasTangent = dot(t, t) > 1e-8 ? 1.0 : 0.0;\n"
    // Without a tangent any frame around the normal lights the same; the relief is left out there.
    "  vec3 side = abs(n.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);\n"
    "  if (hasTangent == 0.0) t = cross(n, side);\n"
    "  t = normalize(t);\n"
    "  vec3 b = cross(n, t) * (a_Tangent.w < 0.0 ? -1.0 : 1.0);\n"
    "  mat3 toFrame = transpose(mat3(t, b, n));\n"
    "  v_Light = vec4(toFrame * u_LightDir, hasTangent);\n"
    "  v_Fill = toFrame * u_FillDir;\n"
    "  v_View = toFrame * (u_CameraPos - world.xyz);\n"
    "#ifdef SKIN_FLAT\n"
    "  Shade(v_Light.xyz, v_Fill, v_View, v_Shade, v_Shine);\n"
    "#endif\n"
    "  v_Uv = a_Uv;\n"
    "  gl_Position = u_MatrixVP * world;\n"
    "}\n";

const char* const kSkinFragment = BROWSALON_GLSL_VERSION
    "precision highp float;\n"
    "in vec2 v_Uv;\n"
    "in vec4 v_Light;\n"
    "in vec3 v_Fill;\n"
    "in vec3 v_View;\n"
    "uniform vec3 u_LightColor;\n"
    "uniform vec3 u_FillColor;\n"
    "uniform vec3 u_Ambient;\n"
    "uniform sampler2D _MainTex;\n"
    "uniform sampler2D _MainTex2;\n"
    "uniform sampler2D _Detail;\n"
    "uniform sampler2D _Detail01;\n"
    "uniform sampler2D _Normal01;\n"
    "uniform vec4 _Color;\n"
    "uniform vec4 _DetailColor;\n"
    "uniform float _MainTex2Alpha;\n"
    "uniform float _DetailAlpha;\n"
    "uniform float _Smoothness;\n"
    "uniform vec4 _StrokeRelief;\n"
    "out vec4 o_Color;\n" SKIN_FLAT_SELECT
    "#ifdef SKIN_FLAT\n"
    "in vec3 v_Shade;\n"
    "in vec3 v_Shine;\n"
    "#else\n" SKIN_SHADE
    "#endif\n"
    "void main() {\n"
    "  vec3 base = texture(_MainTex, v_Uv).rgb * _Color.rgb;\n"
    "#ifdef SKIN_MAKEUP\n"
    "  vec4 makeUp = texture(_MainTex2, v_Uv);\n"
    "  base = mix(base, makeUp.rgb, clamp(makeUp.a * _MainTex2Alpha, 0.0, 1.0));\n"
    "#endif\n"
    "#ifdef SKIN_DETAIL\n"
    "  vec4 detail = texture(_Detail, v_Uv);\n"
    "  base = mix(base, detail.rgb * _DetailColor.rgb,\n"
    "             clamp(detail.a * _DetailColor.a * _DetailAlpha, 0.0, 1.0));\n"
    "#endif\n"
    "#ifdef SKIN_PAINTED\n"
    "  vec4 painted = texture(_Detail01, v_Uv);\n"
    "  base = mix(base, painted.rgb, painted.a);\n"
    "#endif\n"
    "#ifdef SKIN_RELIEF\n"
    "  vec3 n = texture(_Normal01, v_Uv).xyz * 2.0 - 1.0;\n"
    "  n = normalize(mix(vec3(0.0, 0.0, 1.0), n, v_Light.w));\n"
    "#elif defined(SKIN_PAINTED) && defined(SKIN_STROKE_RELIEF)\n"
    "  vec3 n = normalize(mix(vec3(0.0, 0.0, 1.0), _StrokeRelief.xyz, painted.a * v_Light.w));\n"
    "#endif\n"
    "#ifdef SKIN_FLAT\n"
    "  vec3 color = base * v_Shade + v_Shine;\n"
    "#else\n"
    "  vec3 shade, shine;\n"
    "  Shade(v_Light.xyz, v_Fill, v_View, shade, shine, n);\n"
    "  vec3 color = base * shade + shine;\n"
    "#endif\n"
    "  o_Color = vec4(color, _Color.a);\n"
    "}\n";

}  // namespace

ShaderDefinition SkinShaderDefinition() {
  ShaderDefinition d;
  d.name = "BrowSalon/Skin";
  d.properties = {
      {"_Color", ShaderPropertyType::Color, {1, 1, 1, 1}, DefaultTexture::White},
      {"_MainTex", ShaderPropertyType::Texture, {}, DefaultTexture::White},
      {"_MainTex2", ShaderPropertyType::Texture, {}, DefaultTexture::Clear},
      {"_MainTex2Alpha", ShaderPropertyType::Float, {0, 0, 0, 0}, DefaultTexture::White},
      {"_Detail", ShaderPropertyType::Texture, {}, DefaultTexture::Clear},
      {"_DetailColor", ShaderPropertyType::Color, {1, 1, 1, 1}, DefaultTexture::White},
      {"_DetailAlpha", ShaderPropertyType::Float, {1, 0, 0, 0}, DefaultTexture::White},
      {"_Detail01", ShaderPropertyType::Texture, {}, DefaultTexture::Clear},
      {"_Normal01", ShaderPropertyType::Texture, {}, DefaultTexture::Bump},
      {"_Smoothness", ShaderPropertyType::Float, {0.3f, 0, 0, 0}, DefaultTexture::White},
      {"_StrokeRelief", ShaderPropertyType::Vector, {0, 0, 1, 0}, DefaultTexture::White},
  };
  d.state = RenderState{};
  d.vertexSource = kSkinVertex;
  d.fragmentSource = kSkinFragment;
  return d;
}

std::vector<ShaderPart> SkinShaderParts() {
  // The make-up before the reveal, the guide-line overlay once it has faded, and any layer whose
  // texture is unset (a clear layer, a flat relief) show nothing.
  return {{"SKIN_MAKEUP", {"_MainTex2Alpha", "_MainTex2"}},
          {"SKIN_DETAIL", {"_DetailAlpha", "_DetailColor", "_Detail"}},
          {"SKIN_PAINTED", {"_Detail01"}},
          {"SKIN_RELIEF", {"_Normal01"}},
          {"SKIN_STROKE_RELIEF", {"_StrokeRelief", "_Detail01"}}};
}

}  // namespace platform
