// A component with named blend-shape weights, standing in for a skinned mesh renderer in
// animation tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/blend_shape_target.h"
#include "platform/scene/component.h"

namespace platform::testing {

// Keeps one weight per name in two parallel vectors, with weights starting at zero, so a name's
// position serves as the index for both reads and writes. Code under test writes by index and
// bumps a public counter, while a test reads results back by name.
class FakeBlendShapes : public Component, public BlendShapeTarget {
 public:
  explicit FakeBlendShapes(std::vector<std::string> names = {})
      : names_(std::move(names)), weights_(names_.size(), 0.0f) {}
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  int BlendShapeIndex(std::string_view name) const override {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == name) return static_cast<int>(i);
    }
    return -1;
  }
  float GetBlendShapeWeight(int index) const override { return weights_.at(index); }
  void SetBlendShapeWeight(int index, float weight) override {
    weights_.at(index) = weight;
    ++writes;
  }
  // An unknown name gives -1, which becomes a huge unsigned index, so at() throws
  // std::out_of_range.
  float Weight(std::string_view name) const { return weights_.at(BlendShapeIndex(name)); }

  int writes = 0;

 private:
  // Must stay declared before weights_, whose initializer reads names_.size().
  std::vector<std::string> names_;
  std::vector<float> weights_;
};

}  // namespace platform::testing
