#include "platform/render/render_pipeline.h"

#include <algorithm>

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

void SetMaterialUniforms(Shader& shader, uint32_t variant, const Material& material) {
  int unit = 0;
  const std::vector<ShaderProperty>& properties = shader.Properties();
  for (size_t index = 0; index < properties.size(); ++index) {
    const ShaderProperty& property = properties[index];
    const int location = shader.PropertyLocation(index, variant);
    if (location < 0) continue;
    if (property.type == ShaderPropertyType::Texture) {
      Texture* texture = material.TextureOf(property);
      if (texture == nullptr) {
        texture = property.defaultTexture == DefaultTexture::White ? RenderPipeline::WhiteTexture()
                  : property.defaultTexture == DefaultTexture::Clear
                      ? RenderPipeline::ClearTexture()
                      : RenderPipeline::BumpTexture();
      }
      glActiveTexture(GL_TEXTURE0 + unit);
      if (texture->BindForSampling() == 0) glBindTexture(GL_TEXTURE_2D, 0);
      glUniform1i(location, unit);
      ++unit;
      continue;
    }
    const Vector4 v = material.ValueOf(property);
    if (property.type == ShaderPropertyType::Float) {
      glUniform1f(location, v.x);
    } else {
      glUniform4f(location, v.x, v.y, v.z, v.w);
    }
  }
  glActiveTexture(GL_TEXTURE0);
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

void RenderPipeline::Render(Camera& camera) {
  const std::string cameraName =
      camera.GetGameObject() ? camera.GetGameObject()->Name() : camera.Name();
  if (!GraphicsDevice::IsStarted()) {
    Log::Error("Camera [" + cameraName + "]: cannot render: no GL context runs");
    return;
  }
  GraphicsDevice::CheckErrors("before rendering a camera");
  int targetWidth = 0, targetHeight = 0;
  float scale = 1.0f;
  if (!BindTarget(camera, targetWidth, targetHeight, scale)) return;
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
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(sx, sy, sw, sh);
  glDepthMask(GL_TRUE);
  // Depth buffers carry stencil bits: clearing them with the depth makes a plain fill, where a
  // depth-only clear has to keep the stencil bits of every sample.
  glStencilMask(0xFF);
  glClearStencil(0);
  if (camera.ClearFlags() == CameraClearFlags::SolidColor) {
    const Color c = camera.BackgroundColor();
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  } else if (camera.ClearFlags() == CameraClearFlags::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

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

  // Draw.
  const Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  Vector3 lightDir(0, 1, 0), lightColor(0, 0, 0);
  if (Light* light = Light::Directional()) {
    lightDir = -light->GetTransform()->Forward();
    const Color c = light->LightColor();
    lightColor = Vector3(c.r, c.g, c.b) * light->Intensity();
  }
  Vector3 fillDir(0, 1, 0), fillColor(0, 0, 0);
  if (Light* fill = Light::Fill()) {
    fillDir = -fill->GetTransform()->Forward();
    const Color c = fill->LightColor();
    fillColor = Vector3(c.r, c.g, c.b) * fill->Intensity();
  }
  // The shaders take the directions as unit vectors.
  auto unit = [](Vector3 v, Vector3 fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
  };
  lightDir = unit(lightDir, Vector3(0, 1, 0));
  fillDir = unit(fillDir, Vector3(0, 1, 0));
  const Color ambient = RenderSettings::AmbientLight();
  glFrontFace(GL_CW);  // front faces wind clockwise as the camera sees them
  for (const SortedDraw& draw : draws) {
    Material& material = *draw.item.material;
    Shader* shader = material.GetShader();
    if (shader == nullptr) continue;
    const uint32_t variant = shader->VariantFor(material);
    const unsigned program = shader->Program(variant);
    if (program == 0) continue;
    if (!draw.item.mesh->BindForDrawing()) continue;
    int first = 0, count = 0;
    draw.item.mesh->SubMeshRange(draw.item.subMesh, first, count);
    if (count == 0) continue;
    glUseProgram(program);
    ApplyState(shader->State(), draw.faces);
    const Matrix4x4& model = draw.item.objectToWorld;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    using U = Shader::Builtin;
    glUniformMatrix4fv(shader->BuiltinLocation(U::ObjectToWorld, variant), 1, GL_FALSE,
                       glm::value_ptr(model));
    glUniformMatrix3fv(shader->BuiltinLocation(U::NormalMatrix, variant), 1, GL_FALSE,
                       glm::value_ptr(normalMatrix));
    glUniformMatrix4fv(shader->BuiltinLocation(U::MatrixVP, variant), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3f(shader->BuiltinLocation(U::CameraPos, variant), eye.x, eye.y, eye.z);
    glUniform3f(shader->BuiltinLocation(U::LightDir, variant), lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(shader->BuiltinLocation(U::LightColor, variant), lightColor.x, lightColor.y,
                lightColor.z);
    glUniform3f(shader->BuiltinLocation(U::FillDir, variant), fillDir.x, fillDir.y, fillDir.z);
    glUniform3f(shader->BuiltinLocation(U::FillColor, variant), fillColor.x, fillColor.y,
                fillColor.z);
    glUniform3f(shader->BuiltinLocation(U::Ambient, variant), ambient.r, ambient.g, ambient.b);
    SetMaterialUniforms(*shader, variant, material);
    ++drawCount;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * 4));
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GraphicsDevice::CheckErrors(("rendering camera [" + cameraName + "]").c_str());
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
