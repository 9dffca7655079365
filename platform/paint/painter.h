// Paints soft round stamps of its colour into the paintable textures under it, while its
// object is active and the component enabled.
//
// Every late frame it casts a ray from its object's position along its forward, MaxDistance
// long, against LayerMask. When the nearest hit is a mesh collider whose object carries
// enabled PaintableTextures, it stamps the brush into each of them at the hit's texture
// coordinate. Consecutive frames that hit the same collider make one stroke: the stamps are
// laid along it every Spacing × Radius of texture distance, each one where a ray from the
// painter's pose interpolated between the two frames meets the surface, so a fast drag leaves
// a line rather than dots and a stroke that crosses a texture seam stays on the surface. A
// painter that rests adds nothing after its first stamp. A frame that hits nothing paintable,
// and every deactivation, ends the stroke. A radius that is not above zero (or not finite) is
// reported once, naming the object, and nothing is painted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/math/color.h"
#include "platform/math/rotation.h"
#include "platform/paint/brush.h"
#include "platform/physics/physics.h"
#include "platform/scene/behaviour.h"

namespace platform {

class Collider;
class PaintableTexture;

class Painter : public Behaviour {
 public:
  // At most this many stamps per frame; longer jumps spread them out evenly.
  static constexpr int kMaxStampsPerFrame = 256;

  Painter() = default;
  // Copies the settings; the copy starts without a stroke.
  Painter(const Painter& other);
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  Color BrushColor{0.0f, 0.0f, 0.0f, 1.0f};
  float Radius = 0.01f;   // texture coordinates
  float Hardness = 0.5f;  // 0..1, see Brush
  float Spacing = 0.25f;  // of the radius, between stamps along a stroke
  float MaxDistance = 0.1f;
  uint32_t LayerMask = Physics::kDefaultRaycastLayers;

  // True while a stroke is being drawn.
  bool Stroking() const { return last_.has_value(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Sample {
    Handle<Collider> collider;
    Vector3 origin;
    Vector3 direction;
    Vector2 uv;
  };

  // The paintable surface hit from this pose, if any.
  std::optional<Sample> Cast(Vector3 origin, Vector3 direction) const;
  // Stamps into every enabled paintable texture of the sample's object.
  void StampAt(const Sample& sample, const Brush& brush);
  // Lays the stamps from the last sample to `next` (excluding the last one's own).
  void StrokeTo(const Sample& next, const Brush& brush);
  void ApplyTouched(const Sample& sample);
  bool RadiusUsable();

  std::optional<Sample> last_;
  float carried_ = 0.0f;  // texture distance travelled since the last stamp
  bool reportedRadius_ = false;
};

}  // namespace platform
