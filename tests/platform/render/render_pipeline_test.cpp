#include "platform/render/render_pipeline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/render/child_mesh_batch.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/texture2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "tests/platform/render/gl_test_support.h"

namespace platform {
namespace {

class RenderPipelineTest : public testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -5});
    camera_ = cameraObject->AddComponent<Camera>();
    camera_->SetMainTagged(true);
    camera_->SetBackgroundColor(Color(0, 0, 1, 1));
    target_ = RenderTexture::Create(32, 32, 24, 1, "pipelineTarget");
    camera_->SetTargetTexture(target_.get());
    quad_ = Primitives::Quad(2, 2);
  }

  // An unlit quad of `color` at depth z, on `layer`, with `order`.
  MeshRenderer* AddQuad(const char* name, Color color, float z, int layer = 0, int order = 0) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition({0, 0, z});
    object->SetLayer(layer);
    object->AddComponent<MeshFilter>()->SetMesh(quad_.get());
    auto* renderer = object->AddComponent<MeshRenderer>();
    auto material = std::make_unique<Material>(Shader::Find("BrowSalon/Unlit"), name);
    material->SetMainColor(color);
    renderer->AdoptMaterial(0, std::move(material));
    renderer->SetSortingOrder(order);
    return renderer;
  }

  Color32 CentrePixel() {
    camera_->Render();
    RenderTexture::SetActive(target_.get());
    auto read = Texture2D::Create(32, 32, TextureFormat::RGBA32, false);
    EXPECT_TRUE(read->ReadPixels(Rect(0, 0, 32, 32), 0, 0));
    RenderTexture::SetActive(nullptr);
    return read->GetPixel32(16, 16);
  }

  HeadlessHost host_{{.width = 64, .height = 64}};
  Camera* camera_ = nullptr;
  std::unique_ptr<RenderTexture> target_;
  std::unique_ptr<Mesh> quad_;
};

TEST_F(RenderPipelineTest, EveryBuiltInShaderBuilds) {
  LogCapture capture;
  for (const std::string& name : Shader::BuiltInNames()) {
    EXPECT_NE(Shader::Find(name)->Program(), 0u) << name;
  }
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(RenderPipelineTest, ClearsToTheBackgroundAndDrawsTheNearestOpaqueSurface) {
  EXPECT_EQ(CentrePixel(), Color32(0, 0, 255, 255));
  AddQuad("far", Color(1, 0, 0, 1), 2);
  AddQuad("near", Color(0, 1, 0, 1), 1);
  EXPECT_EQ(CentrePixel(), Color32(0, 255, 0, 255));
}

TEST_F(RenderPipelineTest, TheCullingMaskHidesLayersAndDisabledRenderersDrawNothing) {
  MeshRenderer* near = AddQuad("near", Color(0, 1, 0, 1), 1, 5);
  AddQuad("far", Color(1, 0, 0, 1), 2);
  camera_->SetCullingMask(~(1u << 5));
  EXPECT_EQ(CentrePixel(), Color32(255, 0, 0, 255));
  camera_->SetCullingMask(~0u);
  near->SetEnabled(false);
  EXPECT_EQ(CentrePixel(), Color32(255, 0, 0, 255));
}

TEST_F(RenderPipelineTest, SortingOrderDecidesBetweenTransparentSurfaces) {
  MeshRenderer* front = AddQuad("front", Color(1, 0, 0, 1), 1, 0, 0);
  MeshRenderer* back = AddQuad("back", Color(0, 1, 0, 1), 2, 0, 1);
  for (MeshRenderer* r : {front, back})
    r->GetMaterial()->SetShader(Shader::Find("BrowSalon/Sprite"));
  // The farther quad has the higher order, so it draws last and covers the nearer one.
  EXPECT_EQ(CentrePixel(), Color32(0, 255, 0, 255));
  back->SetSortingOrder(-1);
  EXPECT_EQ(CentrePixel(), Color32(255, 0, 0, 255));
}

// The fill light lights what the key leaves dark, through every lit shader, and a fill is never
// taken for the key: with the key behind the quad and no ambient light, only the fill shows it.
TEST_F(RenderPipelineTest, TheFillLightLightsTheKeysShadowSideAndNeverStandsInForTheKey) {
  const Color ambient = RenderSettings::AmbientLight();
  RenderSettings::SetAmbientLight(Color(0, 0, 0, 1));
  MeshRenderer* quad = AddQuad("lit", Color(1, 1, 1, 1), 1);
  GameObject* keyObject = GameObject::Create("Key");
  keyObject->GetTransform()->SetRotation(LookRotation(Vector3(0, 0, -1)));  // from behind
  Light* key = keyObject->AddComponent<Light>();
  GameObject* fillObject = GameObject::Create("Fill");
  fillObject->GetTransform()->SetRotation(LookRotation(Vector3(0, 0, 1)));  // from the camera
  Light* fill = fillObject->AddComponent<Light>();
  fill->SetRole(LightRole::Fill);
  fill->SetColor(Color(1, 0.5f, 0.25f, 1));
  fill->SetIntensity(0.5f);
  EXPECT_EQ(Light::Directional(), key);
  EXPECT_EQ(Light::Fill(), fill);
  for (const char* shader : {"BrowSalon/Lit", "BrowSalon/Skin", "BrowSalon/Hair"}) {
    SCOPED_TRACE(shader);
    quad->GetMaterial()->SetShader(Shader::Find(shader));
    if (Shader::Find(shader)->FindProperty("_Glossiness")) {
      quad->GetMaterial()->SetFloat("_Glossiness", 0);
    }
    fill->SetEnabled(true);
    const Color32 lit = CentrePixel();
    // Warm like the fill, about half as bright as a full light.
    EXPECT_GT(lit.r, 90);
    EXPECT_LT(lit.r, 160);
    EXPECT_GT(lit.r, lit.g);
    EXPECT_GT(lit.g, lit.b);
    fill->SetEnabled(false);
    const Color32 dark = CentrePixel();
    EXPECT_LT(dark.r + dark.g + dark.b, 3 * 12) << "the key behind the quad lit it";
  }
  EXPECT_EQ(Light::Fill(), nullptr);
  EXPECT_EQ(Light::Directional(), key);
  RenderSettings::SetAmbientLight(ambient);
}

// The hair shader draws its texture's covered texels opaque, with depth, and cuts the rest out.
TEST_F(RenderPipelineTest, TheHairShaderCutsOutUncoveredTexelsAndDrawsTheRestOpaque) {
  AddQuad("far", Color(1, 0, 0, 1), 2);
  MeshRenderer* hair = AddQuad("hair", Color(1, 1, 1, 1), 1);
  hair->GetMaterial()->SetShader(Shader::Find("BrowSalon/Hair"));
  auto texture = Texture2D::Create(2, 2, TextureFormat::RGBA32, false);
  for (const uint8_t alpha : {uint8_t{40}, uint8_t{220}}) {
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) texture->SetPixel32(x, y, Color32(0, 255, 0, alpha));
    texture->Apply();
    hair->GetMaterial()->SetMainTexture(texture.get());
    const Color32 c = CentrePixel();
    if (alpha < 128) {
      EXPECT_EQ(c, Color32(255, 0, 0, 255)) << "an uncovered texel was drawn";
    } else {
      EXPECT_EQ(c.r, 0) << "a covered texel let the quad behind show through";
      EXPECT_GT(c.g, 20);
      EXPECT_EQ(c.a, 255);
    }
  }
}

// The hair shader's _AlphaDither: where the mesh's vertex alpha marks strands fading in, texels
// of partial coverage draw in a share of the pixels near their coverage (a thinning scatter);
// elsewhere, or without the dither, they keep the one threshold at half alpha.
TEST_F(RenderPipelineTest, TheHairShadersDitherScattersPartialCoverageOnlyWhereTheMeshMarksIt) {
  struct Case {
    uint8_t texelAlpha, vertexAlpha;
    float dither;
    float least, most;  // the share of the quad's pixels drawn
  };
  const Case cases[] = {
      {102, 0, 1.0f, 0.2f, 0.6f},   // 0.4 coverage, marked, dithered: about 40 %
      {102, 255, 1.0f, 0, 0},       // not marked: the plain threshold cuts it out
      {102, 0, 0.0f, 0, 0},         // no dither
      {220, 0, 1.0f, 0.75f, 1.0f},  // most of a well covered texel still draws
  };
  Mesh marked(*quad_);
  for (const Case& c : cases) {
    marked.SetColors32(std::vector<Color32>(static_cast<size_t>(marked.VertexCount()),
                                            Color32(255, 255, 255, c.vertexAlpha)));
    MeshRenderer* hair = AddQuad("hair", Color(1, 1, 1, 1), 1);
    hair->GetGameObject()->GetComponent<MeshFilter>()->SetMesh(&marked);
    hair->GetMaterial()->SetShader(Shader::Find("BrowSalon/Hair"));
    hair->GetMaterial()->SetFloat("_AlphaDither", c.dither);
    auto texture = Texture2D::Create(2, 2, TextureFormat::RGBA32, false);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) texture->SetPixel32(x, y, Color32(0, 255, 0, c.texelAlpha));
    texture->Apply();
    hair->GetMaterial()->SetMainTexture(texture.get());
    camera_->Render();
    RenderTexture::SetActive(target_.get());
    auto read = Texture2D::Create(32, 32, TextureFormat::RGBA32, false);
    ASSERT_TRUE(read->ReadPixels(Rect(0, 0, 32, 32), 0, 0));
    RenderTexture::SetActive(nullptr);
    // The quad's middle, well inside its edges.
    int drawn = 0, all = 0;
    for (int y = 12; y < 20; ++y) {
      for (int x = 12; x < 20; ++x, ++all) drawn += read->GetPixel32(x, y).g > 20 ? 1 : 0;
    }
    const float share = static_cast<float>(drawn) / static_cast<float>(all);
    EXPECT_GE(share, c.least) << int{c.texelAlpha} << " " << int{c.vertexAlpha} << " " << c.dither;
    EXPECT_LE(share, c.most) << int{c.texelAlpha} << " " << int{c.vertexAlpha} << " " << c.dither;
    DestroyImmediate(hair->GetGameObject());
  }
}

// A two-sided opaque surface (the two-sided hair shader draws both faces) shows whichever face
// turns to the camera when it lies in front of an opaque quad, and is hidden when it lies behind
// it: its back faces are drawn in a pass of their own, after the other opaque draws, and must still
// be depth tested and written like its front faces.
TEST_F(RenderPipelineTest, ATwoSidedOpaqueSurfaceShowsBothFacesAndKeepsToTheDepthOrder) {
  const Color ambient = RenderSettings::AmbientLight();
  RenderSettings::SetAmbientLight(Color(1, 1, 1, 1));
  struct Case {
    float hairZ;
    float turnDegrees;  // 180 turns the back face toward the camera
    bool hairShows;
  };
  const Case cases[] = {{1, 0, true}, {1, 180, true}, {3, 0, false}, {3, 180, false}};
  for (const Case& c : cases) {
    MeshRenderer* quad = AddQuad("quad", Color(1, 0, 0, 1), 2);
    MeshRenderer* hair = AddQuad("hair", Color(0, 1, 0, 1), c.hairZ);
    hair->GetMaterial()->SetShader(Shader::Find("BrowSalon/HairTwoSided"));
    hair->GetTransform()->SetEulerAngles({0, c.turnDegrees, 0});
    const Color32 pixel = CentrePixel();
    if (c.hairShows) {
      EXPECT_EQ(pixel.r, 0) << "the hair at z " << c.hairZ << " turned " << c.turnDegrees
                            << " did not cover the quad behind it";
      EXPECT_GT(pixel.g, 100);
    } else {
      EXPECT_EQ(pixel, Color32(255, 0, 0, 255))
          << "the hair at z " << c.hairZ << " turned " << c.turnDegrees
          << " showed through the quad in front of it";
    }
    DestroyImmediate(quad->GetGameObject());
    DestroyImmediate(hair->GetGameObject());
  }
  RenderSettings::SetAmbientLight(ambient);
}

// The lit shaders' vertex tint, under white ambient light only (no sun), so a surface shows its
// base colour: off by default, so vertex colours change nothing; on, a vertex's grey blends the
// base toward the tint, and in the transparent variant the tint's alpha lets what lies behind
// show through.
TEST_F(RenderPipelineTest, TheLitVertexTintIsOptInAndFollowsTheVertexGrey) {
  const Color ambient = RenderSettings::AmbientLight();
  RenderSettings::SetAmbientLight(Color(1, 1, 1, 1));
  AddQuad("behind", Color(1, 0, 0, 1), 2);
  MeshRenderer* lit = AddQuad("lit", Color(0, 0, 1, 1), 1);
  Material& material = *lit->GetMaterial();
  const auto grey = [&](uint8_t g) {
    quad_->SetColors32(std::vector<Color32>(quad_->VertexCount(), Color32(g, g, g, g)));
  };
  // The material is shared by the cases in turn: the first ones leave _VertexTint unset.
  struct Case {
    const char* shader;
    float tint;  // _VertexTint; below 0: not set
    int grey;    // the vertices' grey; below 0: no vertex colours
    Color32 expected;
  };
  const Case cases[] = {
      {"BrowSalon/Lit", -1, -1, Color32(0, 0, 255, 255)},
      {"BrowSalon/Lit", -1, 255, Color32(0, 0, 255, 255)},  // colours alone change nothing
      {"BrowSalon/Lit", 0, 255, Color32(0, 0, 255, 255)},
      {"BrowSalon/Lit", 1, 255, Color32(0, 255, 0, 255)},  // thin: the tint
      {"BrowSalon/Lit", 1, 0, Color32(0, 0, 255, 255)},    // full: the base
      {"BrowSalon/Lit", 0.5f, 255, Color32(0, 128, 128, 255)},
      {"BrowSalon/LitTransparent", 1, 0, Color32(0, 0, 255, 255)},
      // The tint's alpha of 0.5 over the red quad behind: half green, half red.
      {"BrowSalon/LitTransparent", 1, 255, Color32(128, 128, 0, 255)},
  };
  for (const Case& c : cases) {
    material.SetShader(Shader::Find(c.shader));
    material.SetColor("_TintColor", Color(0, 1, 0, 0.5f));
    if (c.tint >= 0) material.SetFloat("_VertexTint", c.tint);
    if (c.grey < 0) {
      quad_->SetColors32({});
    } else {
      grey(static_cast<uint8_t>(c.grey));
    }
    const Color32 pixel = CentrePixel();
    const int got[] = {pixel.r, pixel.g, pixel.b};
    const int expected[] = {c.expected.r, c.expected.g, c.expected.b};
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_NEAR(got[channel], expected[channel], 1)
          << c.shader << " tint " << c.tint << " grey " << c.grey << " channel " << channel;
    }
  }
  RenderSettings::SetAmbientLight(ambient);
}

TEST_F(RenderPipelineTest, AMeshWhoseArraysDisagreeIsReportedOnceAndSkipped) {
  AddQuad("broken", Color(1, 0, 0, 1), 1);
  quad_->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});  // three positions, four normals
  LogCapture capture;
  EXPECT_EQ(CentrePixel(), Color32(0, 0, 255, 255));
  CentrePixel();
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains("Mesh [Quad]: not drawn: 4 normals for 3 vertices"));
}

// Every pixel of `target` as it holds them now.
std::vector<Color32> Pixels(RenderTexture* target) {
  RenderTexture::SetActive(target);
  auto read = Texture2D::Create(target->Width(), target->Height(), TextureFormat::RGBA32, false);
  EXPECT_TRUE(read->ReadPixels(
      Rect(0, 0, static_cast<float>(target->Width()), static_cast<float>(target->Height())), 0, 0));
  RenderTexture::SetActive(nullptr);
  return read->GetPixels32();
}

// A recorded view drawn in parts, frames apart, into a 4x multisampled target gives exactly the
// picture Render gave when it was recorded (each part a share of the triangles, draws split
// between parts included; the hair's dither too), though a quad's colour, place and vertices
// change in between (and the changed mesh is drawn, so it uploads again) and the mesh is
// destroyed before the last part; the scene's own drawing meanwhile shows the changes. A part
// that is not one of the parts draws nothing.
TEST_F(RenderPipelineTest, ARecordedViewDrawnInPartsShowsTheSceneAsItWasRecorded) {
  auto target = RenderTexture::Create(32, 32, 24, 4, "multisampled");
  camera_->SetTargetTexture(target.get());
  auto mesh = Primitives::Quad(2, 2);
  MeshRenderer* quad = AddQuad("quad", Color(1, 0, 0, 1), 1);
  quad->GetGameObject()->GetComponent<MeshFilter>()->SetMesh(mesh.get());
  quad->GetTransform()->SetRotation(EulerToQuat(Vector3(0, 0, 20)));
  Mesh marked(*quad_);
  marked.SetColors32(
      std::vector<Color32>(static_cast<size_t>(marked.VertexCount()), Color32(255, 255, 255, 0)));
  MeshRenderer* hair = AddQuad("hair", Color(1, 1, 1, 1), 0.5f);
  hair->GetGameObject()->GetComponent<MeshFilter>()->SetMesh(&marked);
  hair->GetTransform()->SetPosition({0.8f, 0.3f, 0.5f});
  hair->GetMaterial()->SetShader(Shader::Find("BrowSalon/Hair"));
  hair->GetMaterial()->SetFloat("_AlphaDither", 1.0f);
  auto texture = Texture2D::Create(2, 2, TextureFormat::RGBA32, false);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) texture->SetPixel32(x, y, Color32(0, 255, 0, 102));
  texture->Apply();
  hair->GetMaterial()->SetMainTexture(texture.get());
  camera_->Render();
  const std::vector<Color32> recorded = Pixels(target.get());
  std::unique_ptr<RecordedView> view = RenderPipeline::Record(*camera_);
  ASSERT_TRUE(view);

  quad->GetMaterial()->SetMainColor(Color(0, 0, 1, 1));
  quad->GetTransform()->SetPosition({0.5f, 0.25f, 1});
  std::vector<Vector3> vertices = mesh->Vertices();
  for (Vector3& v : vertices) v *= 0.5f;
  mesh->SetVertices(vertices);
  camera_->Render();
  const std::vector<Color32> changed = Pixels(target.get());
  ASSERT_NE(changed, recorded);

  RenderPipeline::DrawPart(*view, 0, 3);
  RenderPipeline::DrawPart(*view, 1, 3);
  auto other = RenderTexture::Create(32, 32, 24, 4, "other");
  camera_->SetTargetTexture(other.get());
  camera_->Render();
  EXPECT_EQ(Pixels(other.get()), changed);
  mesh.reset();
  RenderPipeline::DrawPart(*view, 2, 3);
  RenderPipeline::DrawPart(*view, 3, 3);
  EXPECT_EQ(Pixels(target.get()), recorded);
}

// A set of quads under one root drawn by a batch: one draw per material, hiding a child collapses
// its part without a rebuild and showing it brings it back, a moved child or a new material
// rebuilds, and a disabled or destroyed batch gives the drawing back to the children.
TEST_F(RenderPipelineTest, AChildMeshBatchDrawsItsChildrenAsOneMeshThatFollowsTheirFlags) {
  GameObject* root = GameObject::Create("brow");
  root->GetTransform()->SetPosition({0, 0, 1});
  std::vector<MeshRenderer*> children;
  for (float x : {-2.5f, 0.0f, 2.5f}) {
    MeshRenderer* child = AddQuad("strand", Color(0, 1, 0, 1), 0);
    child->GetTransform()->SetParent(root->GetTransform(), false);
    child->GetTransform()->SetLocalPosition({x, 0, 0});
    children.push_back(child);
  }
  Material* shared = children[0]->GetMaterial();
  for (MeshRenderer* child : children) child->SetMaterial(shared);
  auto* batch = root->AddComponent<ChildMeshBatch>();

  RenderPipeline::ResetDrawCount();
  EXPECT_EQ(CentrePixel(), Color32(0, 255, 0, 255));
  EXPECT_EQ(RenderPipeline::DrawCount(), 1);
  EXPECT_EQ(batch->PartCount(), 3);
  for (MeshRenderer* child : children) EXPECT_TRUE(child->DrawnElsewhere());

  GameObject* middle = children[1]->GetGameObject();
  middle->SetActive(false);
  EXPECT_EQ(CentrePixel(), Color32(0, 0, 255, 255));
  EXPECT_EQ(batch->ShownPartCount(), 2);
  middle->SetActive(true);
  children[1]->SetEnabled(false);
  EXPECT_EQ(CentrePixel(), Color32(0, 0, 255, 255));
  children[1]->SetEnabled(true);
  EXPECT_EQ(CentrePixel(), Color32(0, 255, 0, 255));
  EXPECT_EQ(batch->BuildCount(), 1);

  // Another material for one child: two draws, the centre red.
  auto red = std::make_unique<Material>(Shader::Find("BrowSalon/Unlit"), "red");
  red->SetMainColor(Color(1, 0, 0, 1));
  children[1]->SetMaterial(red.get());
  RenderPipeline::ResetDrawCount();
  EXPECT_EQ(CentrePixel(), Color32(255, 0, 0, 255));
  EXPECT_EQ(RenderPipeline::DrawCount(), 2);
  children[1]->GetTransform()->SetLocalPosition({0, 5, 0});
  EXPECT_EQ(CentrePixel(), Color32(0, 0, 255, 255));
  EXPECT_EQ(batch->BuildCount(), 3);
  children[1]->GetTransform()->SetLocalPosition({0, 0, 0});

  batch->SetEnabled(false);
  RenderPipeline::ResetDrawCount();
  EXPECT_EQ(CentrePixel(), Color32(255, 0, 0, 255));
  EXPECT_EQ(RenderPipeline::DrawCount(), 3);
  batch->SetEnabled(true);
  EXPECT_TRUE(children[0]->DrawnElsewhere());
  DestroyImmediate(batch);
  EXPECT_FALSE(children[0]->DrawnElsewhere());
  RenderPipeline::ResetDrawCount();
  EXPECT_EQ(CentrePixel(), Color32(255, 0, 0, 255));
  EXPECT_EQ(RenderPipeline::DrawCount(), 3);
}

TEST_F(RenderPipelineTest, TheFrameHookDrawsScreenCamerasIntoTheScreen) {
  camera_->SetTargetTexture(nullptr);
  RenderPipeline::Install(host_.Engine());
  AddQuad("green", Color(0, 1, 0, 1), 1);
  host_.Step();
  auto read = Texture2D::Create(64, 64, TextureFormat::RGB24, false);
  ASSERT_TRUE(read->ReadPixels(Rect(0, 0, 64, 64), 0, 0));
  EXPECT_EQ(read->GetPixel32(32, 32), Color32(0, 255, 0, 255));
  EXPECT_EQ(read->GetPixel32(1, 1), Color32(0, 0, 255, 255));
}

// A skin layer whose fade is zero is left out of the program the draw uses: the picture is the
// one the full program draws with the fade all but zero, and the layers still shown read their
// own textures (the texture units move up when a sampler is left out).
TEST_F(RenderPipelineTest, SkinLayersFadedToNothingAreLeftOutOfTheProgramButNotOutOfThePicture) {
  const Color ambient = RenderSettings::AmbientLight();
  RenderSettings::SetAmbientLight(Color(1, 1, 1, 1));
  auto solid = [](Color32 color) {
    auto texture = Texture2D::Create(1, 1, TextureFormat::RGBA32, false);
    texture->SetPixel32(0, 0, color);
    texture->Apply();
    return texture;
  };
  auto green = solid(Color32(0, 255, 0, 255));
  auto red = solid(Color32(255, 0, 0, 128));
  GameObject* object = GameObject::Create("skin");
  object->GetTransform()->SetPosition({0, 0, 1});
  object->AddComponent<MeshFilter>()->SetMesh(quad_.get());
  Material skin(Shader::Find("BrowSalon/Skin"), "skin");
  skin.SetTexture("_MainTex2", green.get());
  skin.SetTexture("_Detail", red.get());
  object->AddComponent<MeshRenderer>()->SetMaterial(&skin);
  auto pixel = [&](float makeUp, float detail) {
    skin.SetFloat("_MainTex2Alpha", makeUp);
    skin.SetFloat("_DetailAlpha", detail);
    return CentrePixel();
  };
  auto near = [](Color32 a, Color32 b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
  };
  auto text = [](Color32 c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
  };
  const Color32 detailOnly = pixel(0, 1), makeUpOnly = pixel(1, 0), neither = pixel(0, 0);
  EXPECT_TRUE(near(detailOnly, pixel(1e-4f, 1))) << text(detailOnly);
  EXPECT_TRUE(near(makeUpOnly, pixel(1, 1e-4f))) << text(makeUpOnly);
  EXPECT_TRUE(near(neither, pixel(1e-4f, 1e-4f))) << text(neither);
  EXPECT_GT(detailOnly.r, detailOnly.g + 100);  // half the red over the white skin
  EXPECT_GT(makeUpOnly.g, makeUpOnly.r + 200);  // the green make-up over it
  EXPECT_GT(neither.r, 200);
  EXPECT_GT(neither.g, 200);
  RenderSettings::SetAmbientLight(ambient);
}

}  // namespace
}  // namespace platform
