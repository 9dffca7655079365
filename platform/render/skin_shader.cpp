// The skin shader of the face: two base layers, the guide-line overlay, the painted stroke
// layers, and soft warm lighting.
//
// Layers, bottom to top:
//   _MainTex x _Color                       the skin
//   _MainTex2, faded by _MainTex2Alpha       the make-up, shown at the reveal
//   _Detail x _DetailColor, faded by _DetailAlpha   the guide-line overlay (1 shown, 0 gone)
//   _Detail01                                strokes painted with the knife (by their alpha)
//   _Normal01                                the strokes' relief, a tangent-space normal map
// The make-up and the overlay are left out of the program while their fade is zero.
// An unset overlay texture is transparent and an unset normal map is flat, so each layer is off
// until its texture is set.
//
// Lighting: skin scatters light under its surface, so the diffuse term wraps past the terminator
// and the red channel wraps farthest, which gives a warm soft falloff instead of a hard plastic
// edge; the highlight is broad and faint, and a slight warm rim lifts the silhouette. The fill
// light wraps farther still, so it opens the key's shadow side without a second terminator.
#include "platform/render/shader.h"
#include "platform/render/shader_common.h"

namespace platform {
namespace {

const char* const kSkinFragment = BROWSALON_FRAGMENT_HEADER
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
    "  vec4 painted = texture(_Detail01, v_Uv);\n"
    "  base = mix(base, painted.rgb, painted.a);\n"
    "  vec3 n = normalize(v_Normal);\n"
    "  vec3 t = v_Tangent.xyz - n * dot(n, v_Tangent.xyz);\n"
    "  if (dot(t, t) > 1e-8) {\n"
    "    t = normalize(t);\n"
    "    vec3 b = cross(n, t) * (v_Tangent.w < 0.0 ? -1.0 : 1.0);\n"
    "    vec3 tn = texture(_Normal01, v_Uv).xyz * 2.0 - 1.0;\n"
    "    n = normalize(t * tn.x + b * tn.y + n * tn.z);\n"
    "  }\n"
    "  vec3 l = u_LightDir;\n"
    "  vec3 v = normalize(u_CameraPos - v_WorldPos);\n"
    "  float ndl = dot(n, l);\n"
    "  vec3 wrap = vec3(0.55, 0.38, 0.30);\n"
    "  vec3 diffuse = clamp((vec3(ndl) + wrap) / (1.0 + wrap), 0.0, 1.0);\n"
    "  diffuse *= diffuse * (3.0 - 2.0 * diffuse);\n"
    "  vec3 h = normalize(l + v);\n"
    "  float gloss = mix(8.0, 64.0, _Smoothness);\n"
    "  float specular = pow(max(dot(n, h), 0.0), gloss) * 0.08 * step(0.0, ndl);\n"
    "  float edge = 1.0 - max(dot(n, v), 0.0);\n"
    "  float rim = edge * edge * edge * 0.12;\n"
    "  vec3 fill = FillLight(n, vec3(0.9, 0.7, 0.6));\n"
    "  vec3 color = base * (u_Ambient + diffuse * u_LightColor + fill)\n"
    "             + specular * u_LightColor * vec3(1.0, 0.92, 0.85)\n"
    "             + rim * base * vec3(1.0, 0.75, 0.6);\n"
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
  };
  d.state = RenderState{};
  d.vertexSource = BROWSALON_STANDARD_VERTEX;
  d.fragmentSource = kSkinFragment;
  return d;
}

std::vector<ShaderPart> SkinShaderParts() {
  // The make-up before the reveal and the guide-line overlay once it has faded show nothing.
  return {{"SKIN_MAKEUP", {"_MainTex2Alpha"}}, {"SKIN_DETAIL", {"_DetailAlpha", "_DetailColor"}}};
}

}  // namespace platform
