// The hair shader: opaque hair whose texture's alpha cuts out single strands, lit along the
// strands rather than across a surface.
//
// Coverage: texels below half alpha are discarded and the rest are drawn opaque with depth, so
// the cards laid over a hair mesh show as separate strand tips without any sorting; the mesh's
// solid parts simply use an opaque region of the texture. BrowSalon/Hair draws front faces only:
// a hair mesh carries a copy wound the other way of whatever may be seen from behind, so the
// rasterizer never walks the far sides of its shells and cards. BrowSalon/HairTwoSided draws both
// faces of a mesh without such copies, the back face lit with its normal turned toward the
// viewer.
//
// Lighting: a soft wrapped diffuse from the key and the fill, and two highlights along the hair
// (the strand direction is the texture's v axis, the bitangent): a narrow pale one and a broader
// one in the hair's own colour a little further toward the root, as light catches a sheaf of
// fibres. _Glossiness scales both. _AlphaDither (0..1, default 0) spreads the coverage threshold
// around one half from pixel to pixel where the mesh's vertex alpha is below 1 (in full where it
// is 0), so strands that fade in (a soft hairline) show the fade as thinning hair rather than a
// hard edge, and the rest of the hair keeps its crisp strands.
#include "platform/render/shader.h"
#include "platform/render/shader_common.h"

namespace platform {
namespace {

const char* const kHairFragment = BROWSALON_FRAGMENT_HEADER
    "uniform sampler2D _MainTex;\n"
    "uniform vec4 _Color;\n"
    "uniform float _Glossiness;\n"
    "uniform float _AlphaDither;\n"
    "void main() {\n"
    "  vec4 tex = texture(_MainTex, v_Uv);\n"
    "  float cut = 0.5;\n"
    // A threshold that varies from pixel to pixel (interleaved gradient noise over the screen), so
    // coverage that fades out (fine strands the small mip levels average into partial alpha)
    // draws as a thinning scatter of pixels instead of ending in one hard contour.
    "  if (_AlphaDither > 0.0) {\n"
    "    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.0671106, "
    "0.0058372))));\n"
    "    cut += _AlphaDither * (1.0 - v_Color.a) * (noise - 0.5);\n"
    "  }\n"
    "  if (tex.a < cut) discard;\n"
    "  vec3 base = tex.rgb * _Color.rgb;\n"
    "  vec3 n = normalize(v_Normal);\n"
    "  if (!gl_FrontFacing) n = -n;\n"
    "  vec3 l = u_LightDir;\n"
    "  vec3 v = normalize(u_CameraPos - v_WorldPos);\n"
    "  float ndl = dot(n, l);\n"
    "  float diffuse = clamp((ndl + 0.25) * 0.8, 0.0, 1.0);\n"
    "  vec3 t = v_Tangent.xyz - n * dot(n, v_Tangent.xyz);\n"
    "  float tt = dot(t, t);\n"
    "  float shine = 0.0;\n"
    "  float broad = 0.0;\n"
    "  if (tt > 1e-8) {\n"
    // t is perpendicular to the unit n, so n x t / |t| is already a unit vector, and so is
    // strand + k n once divided by sqrt(1 + k * k).
    "    vec3 strand = cross(n, t) * inversesqrt(tt);\n"
    "    vec3 h = normalize(l + v);\n"
    "    float sh = dot(strand, h);\n"
    "    float nh = dot(n, h);\n"
    "    float th = (sh + 0.12 * nh) * 0.9928768;\n"
    "    float tb = (sh - 0.18 * nh) * 0.9841833;\n"
    // sin^90 and sin^18 of the angle to the strand, as whole powers of sin^2: no pow, no sqrt.
    "    float s1 = max(1.0 - th * th, 0.0);\n"
    "    float s2 = s1 * s1;\n"
    "    float s4 = s2 * s2;\n"
    "    float s8 = s4 * s4;\n"
    "    float s16 = s8 * s8;\n"
    "    shine = s16 * s16 * s8 * s4 * s1;\n"
    "    float b1 = max(1.0 - tb * tb, 0.0);\n"
    "    float b2 = b1 * b1;\n"
    "    float b4 = b2 * b2;\n"
    "    broad = b4 * b4 * b1;\n"
    "  }\n"
    "  float lit = step(0.0, ndl + 0.2);\n"
    "  vec3 color = base * (u_Ambient + diffuse * u_LightColor + FillLight(n, vec3(0.5)))\n"
    "             + (shine * 0.2 * u_LightColor + broad * 0.16 * base * u_LightColor)\n"
    "               * _Glossiness * 1.6 * lit;\n"
    "  o_Color = vec4(color, 1.0);\n"
    "}\n";

}  // namespace

ShaderDefinition HairShaderDefinition(bool twoSided) {
  ShaderDefinition d;
  d.name = twoSided ? "BrowSalon/HairTwoSided" : "BrowSalon/Hair";
  d.properties = {
      {"_Color", ShaderPropertyType::Color, {1, 1, 1, 1}, DefaultTexture::White},
      {"_MainTex", ShaderPropertyType::Texture, {}, DefaultTexture::White},
      {"_Glossiness", ShaderPropertyType::Float, {0.3f, 0, 0, 0}, DefaultTexture::White},
      {"_AlphaDither", ShaderPropertyType::Float, {0, 0, 0, 0}, DefaultTexture::White},
  };
  d.state.cull = twoSided ? CullMode::Off : CullMode::Back;
  d.state.queue = 2450;  // with the opaque geometry, after the solid surfaces
  d.vertexSource = BROWSALON_STANDARD_VERTEX;
  d.fragmentSource = kHairFragment;
  return d;
}

}  // namespace platform
