/*
 * Turns image and JSON files into textures, sprites and materials on behalf of Resources. The
 * loaders meet again through Resources: a sprite or a material asks it for the textures it needs
 * by resource path instead of decoding them itself. A loader answers failure with null, and
 * RegisterRenderResources has to run before Resources can call any of them.
 */
#include "platform/render/render_resources.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

using nlohmann::json;

// Views the request's bytes in place. The name keeps its extension, which sprites and materials
// drop: skin.png gives "skin.png" here and "skin" for a sprite.
std::unique_ptr<Texture2D> LoadTexture(const LoadRequest& request) {
  return Texture2D::FromPng(
      std::span(reinterpret_cast<const uint8_t*>(request.bytes.data()), request.bytes.size()),
      request.filePath.filename().string());
}

// Leaves request.bytes unused: the picture comes from loading the same resource path as a
// Texture2D, and without that texture there is no sprite.
std::unique_ptr<Sprite> LoadSprite(const LoadRequest& request) {
  Handle<Texture2D> texture = Resources::Load<Texture2D>(request.resourcePath);
  if (!texture) return nullptr;
  return Sprite::Create(
      texture.Get(),
      Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())),
      {0.5f, 0.5f}, 100.0f, request.filePath.stem().string());
}

// Writes `color` only on success. Array numbers are passed on without scaling from 0-255, and a
// missing fourth one leaves alpha at 1: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
bool ReadColor(const json& value, Color& color) {
  if (value.is_string()) {
    std::optional<Color> parsed = Color::FromHex(value.get<std::string>());
    if (!parsed) return false;
    color = *parsed;
    return true;
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return false;
      c[i] = value[i].get<float>();
    }
    color = Color(c[0], c[1], c[2], c[3]);
    return true;
  }
  return false;
}

// One bad entry rejects the whole file: the early return drops the half-filled material with its
// unique_ptr, so the result is a complete material or null.
std::unique_ptr<Material> LoadMaterial(const LoadRequest& request) {
  const std::string file = request.filePath.string();
  auto fail = [&](const std::string& why) -> std::unique_ptr<Material> {
    Log::Error("Material [" + file + "]: " + why);
    return nullptr;
  };
  // The false turns parse exceptions off; malformed text comes back as a discarded value instead.
  const json doc = json::parse(request.bytes, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  const auto shaderName = doc.find("shader");
  if (shaderName == doc.end() || !shaderName->is_string()) return fail("needs a \"shader\" name");
  Shader* shader = Shader::Find(shaderName->get<std::string>());
  if (shader == nullptr) return fail("unknown shader [" + shaderName->get<std::string>() + "]");
  auto material = std::make_unique<Material>(shader, request.filePath.stem().string());
  // Null means the key is absent. A key holding a JSON null still gives a pointer and fails the
  // type checks below.
  auto section = [&](const char* key) -> const json* {
    const auto it = doc.find(key);
    return it == doc.end() ? nullptr : &*it;
  };
  // items() would also walk an array, with the indices as names, so the shape is checked first.
  for (const char* key : {"colors", "floats", "textures"}) {
    const json* s = section(key);
    if (s != nullptr && !s->is_object())
      return fail(std::string("\"") + key + "\" is not an object");
  }
  if (const json* colors = section("colors")) {
    for (const auto& [name, value] : colors->items()) {
      Color color;
      if (!ReadColor(value, color))
        return fail("colour [" + name + "] is not \"#RRGGBB(AA)\" or [r, g, b(, a)]");
      if (!material->HasProperty(name)) return fail("shader has no property [" + name + "]");
      material->SetColor(name, color);
    }
  }
  if (const json* floats = section("floats")) {
    for (const auto& [name, value] : floats->items()) {
      if (!value.is_number()) return fail("float [" + name + "] is not a number");
      if (!material->HasProperty(name)) return fail("shader has no property [" + name + "]");
      material->SetFloat(name, value.get<float>());
    }
  }
  if (const json* textures = section("textures")) {
    for (const auto& [name, value] : textures->items()) {
      if (!value.is_string()) return fail("texture [" + name + "] is not a resource path");
      if (!material->HasProperty(name)) return fail("shader has no property [" + name + "]");
      Handle<Texture2D> texture = Resources::Load<Texture2D>(value.get<std::string>());
      if (!texture) return fail("texture [" + name + "] cannot be loaded");
      material->SetTexture(name, texture.Get());
    }
  }
  if (const json* queue = section("renderQueue")) {
    // 2000.0 parses as a float and is refused too.
    if (!queue->is_number_integer()) return fail("\"renderQueue\" is not an integer");
    material->SetRenderQueue(queue->get<int>());
  }
  return material;
}

}  // namespace

// Textures and sprites share their extensions, so the type asked for decides which loader runs.
void RegisterRenderResources() {
  Resources::RegisterLoader<Texture2D>({".png", ".jpg"}, LoadTexture);
  Resources::RegisterLoader<Sprite>({".png", ".jpg"}, LoadSprite);
  Resources::RegisterLoader<Material>({".json"}, LoadMaterial);
}

}  // namespace platform
