// The salon cape over the customer's shoulders: a gathered collar around the neck falling over
// sloping shoulders in soft folds, so the picture never ends in a bare neck. Head-local space (see
// head_generator.h); open at the collar, where the neck passes through, and at its hem far below
// the frame.
#pragma once

#include <memory>

namespace platform {
class Mesh;
}  // namespace platform

namespace game::content {

std::unique_ptr<platform::Mesh> BuildCapeMesh();

}  // namespace game::content
