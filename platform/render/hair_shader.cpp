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

// The vertex stage does the lighting that varies slowly over a card or shell: the diffuse key,
// the fill and the ambient, and the two highlights' angles to the strand. The fragment stage
// reads the texture, cuts the strands out and raises the interpolated angles to the highlights'
// powers, so the narrow highlight stays as sharp as the pixels. On a software rasterizer every
// instruction here is paid per pixel of every card layer, and hair is the most layered surface of
// the scene. A back face's normal is the front's turned round: its highlight angles are the
// front's negated, so they light the same (only their squares count); its diffuse and fill
// differ, so a two-sided shader passes both and picks one per pixel.
//
// Vertex stage: v_Lit is the ambient, key and fill on the front face; v_Strand holds the two
// highlights' angle terms (x, y) and the front's n.l (z). Without a tangent the angle terms are
// 2, which leaves both highlights out. t is perpendicular to the unit n, so n x t / |t| is
// already a unit vector, and so is strand + k n once divided by sqrt(1 + k * k).
// Fragment stage: the cut-out threshold varies from pixel to pixel where _AlphaDither is set
// (interleaved gradient noise over the screen), so coverage that fades out (fine strands the
// small mip levels average into partial alpha) draws as a thinning scatter of pixels instead of
// one hard contour. The highlights are sin^90 and sin^18 of the angle to the strand, as whole
// powers of sin^2: no pow.
#define BROWSALON_HAIR_VERTEX(TWO_SIDED)                                             \
  BROWSALON_VERTEX_INPUTS                                                            \
  BROWSALON_LIGHT_UNIFORMS                                                           \
  "out vec2 v_Uv;\n"                                                                 \
  "out float v_Fade;\n"                                                              \
  "out vec3 v_Lit;\n"                                                                \
  "out vec3 v_Strand;\n" TWO_SIDED BROWSALON_FILL_LIGHT                              \
  "vec3 Lit(vec3 n) {\n"                                                             \
  "  float ndl = dot(n, u_LightDir);\n"                                              \
  "  float diffuse = clamp((ndl + 0.25) * 0.8, 0.0, 1.0);\n"                         \
  "  return u_Ambient + diffuse * u_LightColor + FillLight(n, vec3(0.5));\n"         \
  "}\n"                                                                              \
  "void main() {\n"                                                                  \
  "  vec4 world = u_ObjectToWorld * vec4(a_Position, 1.0);\n"                        \
  "  vec3 n = normalize(u_NormalMatrix * a_Normal);\n"                               \
  "  vec3 t = mat3(u_ObjectToWorld) * a_Tangent.xyz;\n"                              \
  "  t -= n * dot(n, t);\n"                                                          \
  "  float tt = dot(t, t);\n"                                                        \
  "  vec2 angles = vec2(2.0);\n"                                                     \
  "  if (tt > 1e-8) {\n"                                                             \
  "    vec3 strand = cross(n, t) * inversesqrt(tt);\n"                               \
  "    vec3 h = normalize(u_LightDir + normalize(u_CameraPos - world.xyz));\n"       \
  "    float sh = dot(strand, h);\n"                                                 \
  "    float nh = dot(n, h);\n"                                                      \
  "    angles = vec2((sh + 0.12 * nh) * 0.9928768, (sh - 0.18 * nh) * 0.9841833);\n" \
  "  }\n"                                                                            \
  "  v_Lit = Lit(n);\n"                                                              \
  "  v_Strand = vec3(angles, dot(n, u_LightDir));\n"                                 \
  "#ifdef HAIR_TWO_SIDED\n"                                                          \
  "  v_LitBack = Lit(-n);\n"                                                         \
  "#endif\n"                                                                         \
  "  v_Uv = a_Uv;\n"                                                                 \
  "  v_Fade = a_Color.a;\n"                                                          \
  "  gl_Position = u_MatrixVP * world;\n"                                            \
  "}\n"

#define BROWSALON_HAIR_FRAGMENT(TWO_SIDED)                                                      \
  BROWSALON_GLSL_VERSION                                                                        \
  "precision highp float;\n"                                                                    \
  "in vec2 v_Uv;\n"                                                                             \
  "in float v_Fade;\n"                                                                          \
  "in vec3 v_Lit;\n"                                                                            \
  "in vec3 v_Strand;\n" TWO_SIDED                                                               \
  "uniform vec3 u_LightColor;\n"                                                                \
  "uniform sampler2D _MainTex;\n"                                                               \
  "uniform vec4 _Color;\n"                                                                      \
  "uniform float _Glossiness;\n"                                                                \
  "uniform float _AlphaDither;\n"                                                               \
  "out vec4 o_Color;\n"                                                                         \
  "void main() {\n"                                                                             \
  "  vec4 tex = texture(_MainTex, v_Uv);\n"                                                     \
  "  float cut = 0.5;\n"                                                                        \
  "  if (_AlphaDither > 0.0) {\n"                                                               \
  "    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.0671106, "            \
  "0.0058372))));\n"                                                                            \
  "    cut += _AlphaDither * (1.0 - v_Fade) * (noise - 0.5);\n"                                 \
  "  }\n"                                                                                       \
  "  if (tex.a < cut) discard;\n"                                                               \
  "  vec3 base = tex.rgb * _Color.rgb;\n"                                                       \
  "  vec3 light = v_Lit;\n"                                                                     \
  "  float ndl = v_Strand.z;\n"                                                                 \
  "#ifdef HAIR_TWO_SIDED\n"                                                                     \
  "  if (!gl_FrontFacing) {\n"                                                                  \
  "    light = v_LitBack;\n"                                                                    \
  "    ndl = -ndl;\n"                                                                           \
  "  }\n"                                                                                       \
  "#endif\n"                                                                                    \
  "  float s1 = max(1.0 - v_Strand.x * v_Strand.x, 0.0);\n"                                     \
  "  float s2 = s1 * s1;\n"                                                                     \
  "  float s4 = s2 * s2;\n"                                                                     \
  "  float s8 = s4 * s4;\n"                                                                     \
  "  float s16 = s8 * s8;\n"                                                                    \
  "  float shine = s16 * s16 * s8 * s4 * s1;\n"                                                 \
  "  float b1 = max(1.0 - v_Strand.y * v_Strand.y, 0.0);\n"                                     \
  "  float b2 = b1 * b1;\n"                                                                     \
  "  float b4 = b2 * b2;\n"                                                                     \
  "  float broad = b4 * b4 * b1;\n"                                                             \
  "  float gloss = _Glossiness * 1.6 * step(0.0, ndl + 0.2);\n"                                 \
  "  vec3 color = base * light + (shine * 0.2 + broad * 0.16 * base) * u_LightColor * gloss;\n" \
  "  o_Color = vec4(color, 1.0);\n"                                                             \
  "}\n"

const char* const kHairVertex = BROWSALON_HAIR_VERTEX("");
const char* const kHairFragment = BROWSALON_HAIR_FRAGMENT("");
const char* const kTwoSidedHairVertex =
    BROWSALON_HAIR_VERTEX("#define HAIR_TWO_SIDED\nout vec3 v_LitBack;\n");
const char* const kTwoSidedHairFragment =
    BROWSALON_HAIR_FRAGMENT("#define HAIR_TWO_SIDED\nin vec3 v_LitBack;\n");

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
  d.vertexSource = twoSided ? kTwoSidedHairVertex : kHairVertex;
  d.fragmentSource = twoSided ? kTwoSidedHairFragment : kHairFragment;
  return d;
}

}  // namespace platform
