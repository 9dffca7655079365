// cereal serialization of the engine's small value types (vectors, colours, rectangles), so that
// the framework's stored values can be written by cereal's binary, XML and JSON archives.
#pragma once

#include <cereal/cereal.hpp>
#include <glm/glm.hpp>

#include "platform/math/color.h"
#include "platform/math/rect.h"

namespace cereal {

template <class Archive>
void serialize(Archive& archive, glm::vec2& v) {
  archive(make_nvp("x", v.x), make_nvp("y", v.y));
}
template <class Archive>
void serialize(Archive& archive, glm::vec3& v) {
  archive(make_nvp("x", v.x), make_nvp("y", v.y), make_nvp("z", v.z));
}
template <class Archive>
void serialize(Archive& archive, glm::vec4& v) {
  archive(make_nvp("x", v.x), make_nvp("y", v.y), make_nvp("z", v.z), make_nvp("w", v.w));
}
template <class Archive>
void serialize(Archive& archive, platform::Color& c) {
  archive(make_nvp("r", c.r), make_nvp("g", c.g), make_nvp("b", c.b), make_nvp("a", c.a));
}

template <class Archive>
void serialize(Archive& archive, platform::Rect& r) {
  archive(make_nvp("x", r.x), make_nvp("y", r.y), make_nvp("width", r.width),
          make_nvp("height", r.height));
}

}  // namespace cereal
