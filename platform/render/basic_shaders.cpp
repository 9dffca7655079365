// The engine's other shaders: eyebrow strands, vertex colours, unlit, lit, sprites and UI.
#include "platform/render/shader.h"
#include "platform/render/shader_common.h"

namespace platform {
namespace {

// Strands shade from _Color at the root (v = 0) toward _SColor at the tip (v = 1), with the
// texture's alpha as coverage and a soft sheen across the strand.
const char* const kStrandFragment = BROWSALON_FRAGMENT_HEADER
    "uniform sampler2D _MainTex;\n"
    "uniform vec4 _Color;\n"
    "uniform vec4 _SColor;\n"
    "void main() {\n"
    "  vec4 tex = texture(_MainTex, v_Uv);\n"
    "  vec4 c = mix(_Color, _SColor, clamp(v_Uv.y, 0.0, 1.0)) * tex;\n"
    "  vec3 n = normalize(v_Normal);\n"
    "  float wrap = clamp((dot(n, u_LightDir) + 0.6) / 1.6, 0.0, 1.0);\n"
    "  vec3 fill = FillLight(n, vec3(0.6));\n"
    "  o_Color = vec4(c.rgb * (u_Ambient + wrap * u_LightColor + fill), c.a);\n"
    "}\n";

const char* const kVertexColorFragment = BROWSALON_FRAGMENT_HEADER
    "uniform sampler2D _MainTex;\n"
    "uniform vec4 _Color;\n"
    "void main() {\n"
    "  o_Color = texture(_MainTex, v_Uv) * _Color * v_Color;\n"
    "}\n";

const char* const kUnlitFragment = BROWSALON_FRAGMENT_HEADER
    "uniform sampler2D _MainTex;\n"
    "uniform vec4 _Color;\n"
    "void main() {\n"
    "  o_Color = texture(_MainTex, v_Uv) * _Color;\n"
    "}\n";

// Without a texture set (the default is white) the read is left out (BasicShaderParts).
// With _VertexTint above 0 (off by default) the vertex colour's grey level (its red channel)
// blends the base colour and alpha toward _TintColor, by that grey times _VertexTint: a mesh
// can mark parts of itself, such as the cream layer's thin spots, without a texture of its own.
// The transparent variant blends by the resulting alpha, so a marked part can also be a veil.
const char* const kLitFragment = BROWSALON_FRAGMENT_HEADER
    "uniform sampler2D _MainTex;\n"
    "uniform vec4 _Color;\n"
    "uniform float _Glossiness;\n"
    "uniform float _VertexTint;\n"
    "uniform vec4 _TintColor;\n"
    "void main() {\n"
    "#ifdef LIT_TEXTURE\n"
    "  vec4 base = texture(_MainTex, v_Uv) * _Color;\n"
    "#else\n"
    "  vec4 base = _Color;\n"
    "#endif\n"
    "  base = mix(base, _TintColor, _VertexTint * v_Color.r);\n"
    "  vec3 n = normalize(v_Normal);\n"
    "  vec3 l = u_LightDir;\n"
    "  vec3 v = normalize(u_CameraPos - v_WorldPos);\n"
    "  float diffuse = max(dot(n, l), 0.0);\n"
    "  float specular = pow(max(dot(n, normalize(l + v)), 0.0), mix(4.0, 128.0, _Glossiness))\n"
    "             * _Glossiness * step(0.0, dot(n, l));\n"
    "  vec3 fill = FillLight(n, vec3(0.4));\n"
    "  o_Color = vec4(base.rgb * (u_Ambient + diffuse * u_LightColor + fill) +\n"
    "                     specular * u_LightColor,\n"
    "                 base.a);\n"
    "}\n";

// Sprites and UI: texture x tint x vertex colour. Without a texture set (the default is white:
// the UI's plain panels and the popup's full-screen shade) the read is left out.
const char* const kSpriteFragment = BROWSALON_FRAGMENT_HEADER
    "uniform sampler2D _MainTex;\n"
    "uniform vec4 _Color;\n"
    "void main() {\n"
    "#ifdef SPRITE_TEXTURE\n"
    "  o_Color = texture(_MainTex, v_Uv) * _Color * v_Color;\n"
    "#else\n"
    "  o_Color = _Color * v_Color;\n"
    "#endif\n"
    "}\n";

ShaderProperty ColorProperty(const char* name) {
  return {name, ShaderPropertyType::Color, {1, 1, 1, 1}, DefaultTexture::White};
}
ShaderProperty MainTexProperty() {
  return {"_MainTex", ShaderPropertyType::Texture, {}, DefaultTexture::White};
}

RenderState Transparent(bool zWrite, bool zTest, CullMode cull, int queue = 3000) {
  RenderState s;
  s.blend = BlendMode::Alpha;
  s.zWrite = zWrite;
  s.zTest = zTest;
  s.cull = cull;
  s.queue = queue;
  return s;
}

}  // namespace

std::vector<ShaderDefinition> BasicShaderDefinitions() {
  std::vector<ShaderDefinition> list;
  list.push_back({"BrowSalon/EyebrowStrand",
                  {ColorProperty("_Color"), ColorProperty("_SColor"), MainTexProperty()},
                  Transparent(false, true, CullMode::Off, 3000),
                  BROWSALON_STANDARD_VERTEX,
                  kStrandFragment});
  list.push_back({"BrowSalon/VertexColor",
                  {ColorProperty("_Color"), MainTexProperty()},
                  Transparent(false, true, CullMode::Back, 3000),
                  BROWSALON_STANDARD_VERTEX,
                  kVertexColorFragment});
  list.push_back({"BrowSalon/Unlit",
                  {ColorProperty("_Color"), MainTexProperty()},
                  RenderState{},
                  BROWSALON_STANDARD_VERTEX,
                  kUnlitFragment});
  const std::vector<ShaderProperty> litProperties = {
      ColorProperty("_Color"),
      MainTexProperty(),
      {"_Glossiness", ShaderPropertyType::Float, {0.3f, 0, 0, 0}, DefaultTexture::White},
      {"_VertexTint", ShaderPropertyType::Float, {0, 0, 0, 0}, DefaultTexture::White},
      ColorProperty("_TintColor")};
  list.push_back(
      {"BrowSalon/Lit", litProperties, RenderState{}, BROWSALON_STANDARD_VERTEX, kLitFragment});
  list.push_back({"BrowSalon/LitTransparent", litProperties,
                  Transparent(true, true, CullMode::Back, 3000), BROWSALON_STANDARD_VERTEX,
                  kLitFragment});
  list.push_back({"BrowSalon/Sprite",
                  {ColorProperty("_Color"), MainTexProperty()},
                  Transparent(false, true, CullMode::Off, 3000),
                  BROWSALON_STANDARD_VERTEX,
                  kSpriteFragment});
  list.push_back({"BrowSalon/UI",
                  {ColorProperty("_Color"), MainTexProperty()},
                  Transparent(false, false, CullMode::Off, 4000),
                  BROWSALON_STANDARD_VERTEX,
                  kSpriteFragment});
  return list;
}

std::vector<ShaderPart> BasicShaderParts(std::string_view shaderName) {
  // Most of the lit props (tools, the cape, the gloves, the cream) are plain colours.
  if (shaderName == "BrowSalon/Lit" || shaderName == "BrowSalon/LitTransparent") {
    return {{"LIT_TEXTURE", {"_MainTex"}}};
  }
  if (shaderName == "BrowSalon/Sprite" || shaderName == "BrowSalon/UI") {
    return {{"SPRITE_TEXTURE", {"_MainTex"}}};
  }
  return {};
}

}  // namespace platform
