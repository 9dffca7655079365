#include "platform/render/render_pipeline.h"

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/graphics.h"
#include "platform/render/graphics_device.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/sorting_layer.h"
#include "platform/render/texture2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

Texture2D* SolidTexture(Color32 color, const char* name) {
  auto texture = Texture2D::Create(1, 1, TextureFormat::RGBA32, false, name);
  texture->SetPixel32(0, 0, color);
  return texture.release();  // kept for the process, like the context
}

// The last opaque queue. A two-sided opaque draw puts its back faces here: see Render.
constexpr int kLastOpaqueQueue = 2499;

// Which faces a draw rasterizes: those its shader's state culls to, or only one side of a
// two-sided (cull Off) opaque draw.
enum class Faces { AsShader, FrontOnly, BackOnly };

struct SortedDraw {
  DrawItem item;
  int layerValue;
  int order;
  int queue;
  float distance;
  size_t sequence;
  Faces faces;
};

void ApplyState(const RenderState& state, Faces faces) {
  if (state.blend == BlendMode::Opaque) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    if (state.blend == BlendMode::Alpha) {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
  }
  glDepthMask(state.zWrite ? GL_TRUE : GL_FALSE);
  if (state.zTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  if (faces != Faces::AsShader) {
    glEnable(GL_CULL_FACE);
    glCullFace(faces == Faces::FrontOnly ? GL_BACK : GL_FRONT);
  } else if (state.cull == CullMode::Back) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
}

int drawCount = 0;

// A software rasterizer bins a frame's triangles on the calling thread and shades them on its
// own threads only once they are handed over (a flush), so by itself it does the two one after
// the other. Handing over each batch of this many triangles lets its threads shade the frame's
// first triangles while the rest are binned. The picture is the same: the triangles still run
// in their order.
constexpr int kTrianglesPerHandOver = 8192;
int trianglesSinceHandOver = 0;

// Draws `count` indices from `first` of the bound index buffer; on a software rasterizer in
// pieces, each batch handed over once binned.
void DrawTriangles(int first, int count) {
  if (!GraphicsDevice::SoftwareRasterizer()) {
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * 4));
    return;
  }
  for (int at = 0; at < count;) {
    const int room = (kTrianglesPerHandOver - trianglesSinceHandOver) * 3;
    const int n = std::min(count - at, room);
    glDrawElements(GL_TRIANGLES, n, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(first + at) * 4));
    at += n;
    trianglesSinceHandOver += n / 3;
    if (trianglesSinceHandOver >= kTrianglesPerHandOver) {
      glFlush();
      trianglesSinceHandOver = 0;
    }
  }
}

bool BindTarget(Camera& camera, int& targetWidth, int& targetHeight, float& scale) {
  scale = 1.0f;
  if (RenderTexture* target = camera.TargetTexture()) {
    if (!target->BindForDrawing()) return false;
    targetWidth = target->Width();
    targetHeight = target->Height();
    return true;
  }
  BindScreen(GL_FRAMEBUFFER, targetWidth, targetHeight);
  // On high-density windows the drawable has more pixels than the screen layout uses.
  if (Engine* engine = Engine::Current(); engine && engine->Screen().width > 0) {
    scale = static_cast<float>(targetWidth) / static_cast<float>(engine->Screen().width);
  }
  return true;
}

}  // namespace

int RenderPipeline::DrawCount() {
  return drawCount;
}

void RenderPipeline::ResetDrawCount() {
  drawCount = 0;
}

Texture* RenderPipeline::WhiteTexture() {
  static Texture2D* texture = SolidTexture(Color32(255, 255, 255, 255), "white");
  return texture;
}
Texture* RenderPipeline::ClearTexture() {
  static Texture2D* texture = SolidTexture(Color32(0, 0, 0, 0), "clear");
  return texture;
}
Texture* RenderPipeline::BumpTexture() {
  static Texture2D* texture = SolidTexture(Color32(128, 128, 255, 255), "bump");
  return texture;
}

namespace {

// One draw, everything resolved but the textures' contents.
struct RecordedDraw {
  std::shared_ptr<Mesh::GpuBuffers> buffers;
  Handle<Shader> shader;
  unsigned program = 0;
  RenderState state;
  Faces faces = Faces::AsShader;
  int first = 0, count = 0;
  Matrix4x4 model{1.0f};
  glm::mat3 normalMatrix{1.0f};
  int builtin[static_cast<int>(Shader::Builtin::Count)] = {};
  size_t uniformsBegin = 0, uniformsEnd = 0;
};

// A material value as its shader's program takes it.
struct RecordedUniform {
  int location = -1;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vector4 value{0, 0, 0, 0};
  Handle<Texture> texture;  // set texture properties; a null one samples `fallback`
  bool hasTexture = false;
  DefaultTexture fallback = DefaultTexture::White;
};

}  // namespace

struct RecordedView::Data {
  std::string cameraName;
  bool toScreen = false;
  Handle<RenderTexture> target;
  int vx = 0, vy = 0, vw = 0, vh = 0;
  int sx = 0, sy = 0, sw = 0, sh = 0;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color background;
  Matrix4x4 viewProjection{1.0f};
  Vector3 eye{0, 0, 0};
  Vector3 lightDir{0, 1, 0}, lightColor{0, 0, 0};
  Vector3 fillDir{0, 1, 0}, fillColor{0, 0, 0};
  Color ambient;
  std::vector<RecordedDraw> draws;
  std::vector<RecordedUniform> uniforms;
};

RecordedView::RecordedView(std::unique_ptr<Data> data) : data_(std::move(data)) {}
RecordedView::~RecordedView() = default;

namespace {

void RecordMaterial(Shader& shader, uint32_t variant, const Material& material,
                    std::vector<RecordedUniform>& out) {
  const std::vector<ShaderProperty>& properties = shader.Properties();
  for (size_t index = 0; index < properties.size(); ++index) {
    const ShaderProperty& property = properties[index];
    const int location = shader.PropertyLocation(index, variant);
    if (location < 0) continue;
    RecordedUniform uniform;
    uniform.location = location;
    uniform.type = property.type;
    if (property.type == ShaderPropertyType::Texture) {
      Texture* texture = material.TextureOf(property);
      uniform.texture = texture;
      uniform.hasTexture = texture != nullptr;
      uniform.fallback = property.defaultTexture;
    } else {
      uniform.value = material.ValueOf(property);
    }
    out.push_back(std::move(uniform));
  }
}

void ApplyUniforms(const RecordedUniform* begin, const RecordedUniform* end) {
  int unit = 0;
  for (const RecordedUniform* u = begin; u != end; ++u) {
    if (u->type == ShaderPropertyType::Texture) {
      Texture* texture = u->hasTexture ? u->texture.Get() : nullptr;
      if (texture == nullptr) {
        texture = u->fallback == DefaultTexture::White   ? RenderPipeline::WhiteTexture()
                  : u->fallback == DefaultTexture::Clear ? RenderPipeline::ClearTexture()
                                                         : RenderPipeline::BumpTexture();
      }
      glActiveTexture(GL_TEXTURE0 + unit);
      if (texture->BindForSampling() == 0) glBindTexture(GL_TEXTURE_2D, 0);
      glUniform1i(u->location, unit);
      ++unit;
      continue;
    }
    if (u->type == ShaderPropertyType::Float) {
      glUniform1f(u->location, u->value.x);
    } else {
      glUniform4f(u->location, u->value.x, u->value.y, u->value.z, u->value.w);
    }
  }
  glActiveTexture(GL_TEXTURE0);
}

// Fills `view` with what `camera` draws now; false (logged) when nothing can be drawn.
bool RecordInto(Camera& camera, RecordedView::Data& view) {
  view.cameraName = camera.GetGameObject() ? camera.GetGameObject()->Name() : camera.Name();
  if (!GraphicsDevice::IsStarted()) {
    Log::Error("Camera [" + view.cameraName + "]: cannot render: no GL context runs");
    return false;
  }
  GraphicsDevice::CheckErrors("before rendering a camera");
  int targetWidth = 0, targetHeight = 0;
  float scale = 1.0f;
  if (!BindTarget(camera, targetWidth, targetHeight, scale)) return false;
  view.toScreen = camera.TargetTexture() == nullptr;
  view.target = camera.TargetTexture();
  const Rect pixels = camera.PixelRect();
  int vx = static_cast<int>(pixels.x * scale), vy = static_cast<int>(pixels.y * scale);
  const int vw = std::max(1, static_cast<int>(pixels.width * scale));
  const int vh = std::max(1, static_cast<int>(pixels.height * scale));
  int sx = vx, sy = vy, sw = vw, sh = vh;
  if (const auto& window = camera.Window()) {
    // The target holds the view from (x, y) on: the viewport moves by that much and the
    // scissor keeps to the target.
    vx -= window->x;
    vy -= window->y;
    sx = std::max(vx, 0);
    sy = std::max(vy, 0);
    sw = std::max(0, std::min(vx + vw, targetWidth) - sx);
    sh = std::max(0, std::min(vy + vh, targetHeight) - sy);
  }
  view.vx = vx, view.vy = vy, view.vw = vw, view.vh = vh;
  view.sx = sx, view.sy = sy, view.sw = sw, view.sh = sh;
  view.clearFlags = camera.ClearFlags();
  view.background = camera.BackgroundColor();

  // Collect.
  std::vector<DrawItem> items;
  if (World* world = World::Current()) {
    const uint32_t mask = camera.CullingMask();
    for (const auto& object : world->Scene().Objects()) {
      if (!object->IsAlive() || !object->ActiveInHierarchy()) continue;
      if ((mask & (1u << (object->Layer() & 31))) == 0) continue;
      for (Renderer* renderer : object->GetComponents<Renderer>()) {
        if (renderer->IsActiveAndEnabled() && !renderer->DrawnElsewhere()) {
          renderer->CollectDraws(camera, items);
        }
      }
    }
  }
  // A two-sided opaque draw (hair cards and shells, seen from either side) is split in two: its
  // front faces draw in its place and its back faces after every other opaque draw of its
  // sorting layer and order. Back faces are mostly the far side of a shape, hidden behind what
  // is drawn in between (the face under the hair), so drawn last they fail the early depth test
  // instead of being shaded and then covered. Opaque depth-tested drawing keeps the nearest
  // fragment whatever the order, so the picture is the same.
  const Vector3 eye = camera.GetTransform()->Position();
  std::vector<SortedDraw> draws;
  draws.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    const Vector3 centre = item.mesh->GetBounds().Transformed(item.objectToWorld).center;
    const int queue = item.material->RenderQueue();
    const int layerValue = SortingLayer::GetLayerValueFromID(item.renderer->SortingLayerID());
    const float distance = glm::length(centre - eye);
    Shader* shader = item.material->GetShader();
    const bool split = shader != nullptr && queue <= kLastOpaqueQueue &&
                       shader->State().cull == CullMode::Off &&
                       shader->State().blend == BlendMode::Opaque && shader->State().zTest &&
                       shader->State().zWrite;
    draws.push_back({item, layerValue, item.renderer->SortingOrder(), queue, distance, i,
                     split ? Faces::FrontOnly : Faces::AsShader});
    if (split) {
      draws.push_back({item, layerValue, item.renderer->SortingOrder(), kLastOpaqueQueue, distance,
                       i, Faces::BackOnly});
    }
  }
  std::sort(draws.begin(), draws.end(), [](const SortedDraw& a, const SortedDraw& b) {
    if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
    if (a.order != b.order) return a.order < b.order;
    const bool aTransparent = a.queue >= 2500, bTransparent = b.queue >= 2500;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.distance != b.distance) {
      return aTransparent || bTransparent ? a.distance > b.distance : a.distance < b.distance;
    }
    return a.sequence < b.sequence;
  });

  view.viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  view.eye = eye;
  if (Light* light = Light::Directional()) {
    view.lightDir = -light->GetTransform()->Forward();
    const Color c = light->LightColor();
    view.lightColor = Vector3(c.r, c.g, c.b) * light->Intensity();
  }
  if (Light* fill = Light::Fill()) {
    view.fillDir = -fill->GetTransform()->Forward();
    const Color c = fill->LightColor();
    view.fillColor = Vector3(c.r, c.g, c.b) * fill->Intensity();
  }
  // The shaders take the directions as unit vectors.
  auto unit = [](Vector3 v, Vector3 fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
  };
  view.lightDir = unit(view.lightDir, Vector3(0, 1, 0));
  view.fillDir = unit(view.fillDir, Vector3(0, 1, 0));
  view.ambient = RenderSettings::AmbientLight();

  view.draws.reserve(draws.size());
  for (const SortedDraw& draw : draws) {
    Material& material = *draw.item.material;
    Shader* shader = material.GetShader();
    if (shader == nullptr) continue;
    const uint32_t variant = shader->VariantFor(material);
    const unsigned program = shader->Program(variant);
    if (program == 0) continue;
    std::shared_ptr<Mesh::GpuBuffers> buffers = draw.item.mesh->HoldForDrawing();
    if (!buffers) continue;
    RecordedDraw recorded;
    draw.item.mesh->SubMeshRange(draw.item.subMesh, recorded.first, recorded.count);
    if (recorded.count == 0) continue;
    recorded.buffers = std::move(buffers);
    recorded.shader = shader;
    recorded.program = program;
    recorded.state = shader->State();
    recorded.faces = draw.faces;
    recorded.model = draw.item.objectToWorld;
    recorded.normalMatrix = glm::transpose(glm::inverse(glm::mat3(recorded.model)));
    for (int b = 0; b < static_cast<int>(Shader::Builtin::Count); ++b) {
      recorded.builtin[b] = shader->BuiltinLocation(static_cast<Shader::Builtin>(b), variant);
    }
    recorded.uniformsBegin = view.uniforms.size();
    RecordMaterial(*shader, variant, material, view.uniforms);
    recorded.uniformsEnd = view.uniforms.size();
    view.draws.push_back(std::move(recorded));
  }
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

// Draws part `part` of `parts` of the recorded view: the part's share of the view's triangles,
// in their order (the first part clears the target first). A draw split between parts is drawn
// as consecutive index ranges of whole triangles, which rasterize as the one draw would.
void Issue(RecordedView::Data& view, int part, int parts) {
  int targetWidth = 0, targetHeight = 0;
  if (view.toScreen) {
    BindScreen(GL_FRAMEBUFFER, targetWidth, targetHeight);
  } else {
    RenderTexture* target = view.target.Get();
    if (target == nullptr || !target->BindForDrawing()) return;
  }
  int64_t total = 0;
  for (const RecordedDraw& draw : view.draws) total += draw.count / 3;
  const int64_t begin = total * part / parts * 3, end = total * (part + 1) / parts * 3;
  glViewport(view.vx, view.vy, view.vw, view.vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(view.sx, view.sy, view.sw, view.sh);
  glDepthMask(GL_TRUE);
  // Depth buffers carry stencil bits: clearing them with the depth makes a plain fill, where a
  // depth-only clear has to keep the stencil bits of every sample.
  glStencilMask(0xFF);
  glClearStencil(0);
  if (part > 0) {
    // Cleared with the first part.
  } else if (view.clearFlags == CameraClearFlags::SolidColor) {
    const Color c = view.background;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  } else if (view.clearFlags == CameraClearFlags::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  glFrontFace(GL_CW);  // front faces wind clockwise as the camera sees them
  int64_t offset = 0;  // of the draw's first index among all the view's indices
  for (RecordedDraw& draw : view.draws) {
    const int64_t start = offset, whole = draw.count / 3 * 3;
    offset += whole;
    const int64_t from = std::max(begin, start), to = std::min(end, start + whole);
    if (from >= to) continue;
    const int first = draw.first + static_cast<int>(from - start);
    const int count = static_cast<int>(to - from);
    if (!draw.shader || !draw.buffers->Bind()) continue;
    glUseProgram(draw.program);
    ApplyState(draw.state, draw.faces);
    using U = Shader::Builtin;
    auto at = [&draw](U which) { return draw.builtin[static_cast<int>(which)]; };
    glUniformMatrix4fv(at(U::ObjectToWorld), 1, GL_FALSE, glm::value_ptr(draw.model));
    glUniformMatrix3fv(at(U::NormalMatrix), 1, GL_FALSE, glm::value_ptr(draw.normalMatrix));
    glUniformMatrix4fv(at(U::MatrixVP), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3f(at(U::CameraPos), view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(at(U::LightDir), view.lightDir.x, view.lightDir.y, view.lightDir.z);
    glUniform3f(at(U::LightColor), view.lightColor.x, view.lightColor.y, view.lightColor.z);
    glUniform3f(at(U::FillDir), view.fillDir.x, view.fillDir.y, view.fillDir.z);
    glUniform3f(at(U::FillColor), view.fillColor.x, view.fillColor.y, view.fillColor.z);
    glUniform3f(at(U::Ambient), view.ambient.r, view.ambient.g, view.ambient.b);
    ApplyUniforms(view.uniforms.data() + draw.uniformsBegin,
                  view.uniforms.data() + draw.uniformsEnd);
    ++drawCount;
    DrawTriangles(first, count);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GraphicsDevice::CheckErrors(("rendering camera [" + view.cameraName + "]").c_str());
}

}  // namespace

void RenderPipeline::Render(Camera& camera) {
  RecordedView::Data view;
  if (!RecordInto(camera, view)) return;
  Issue(view, 0, 1);
}

std::unique_ptr<RecordedView> RenderPipeline::Record(Camera& camera) {
  auto data = std::make_unique<RecordedView::Data>();
  if (!RecordInto(camera, *data)) return nullptr;
  return std::unique_ptr<RecordedView>(new RecordedView(std::move(data)));
}

void RenderPipeline::DrawPart(RecordedView& view, int part, int parts) {
  if (!GraphicsDevice::IsStarted() || parts < 1 || part < 0 || part >= parts) return;
  Issue(*view.data_, part, parts);
}

void RenderPipeline::RenderFrame() {
  if (!GraphicsDevice::IsStarted()) return;
  std::vector<Camera*> cameras = Camera::AllCameras();
  bool screenDrawn = false;
  for (Camera* camera : cameras) {
    if (camera->TargetTexture() != nullptr) camera->Render();
  }
  for (Camera* camera : cameras) {
    if (camera->TargetTexture() == nullptr) {
      camera->Render();
      screenDrawn = true;
    }
  }
  if (!screenDrawn) {
    int w = 0, h = 0;
    BindScreen(GL_FRAMEBUFFER, w, h);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  GraphicsDevice::Backend()->Present();
}

int RenderPipeline::Install(Engine& engine) {
  return engine.AddPhaseHook(FramePhase::Render, [] { RenderFrame(); });
}

}  // namespace platform
