// Keyframed clips over named float channels of a hierarchy.
//
// A channel addresses an object by its path below the animated root ("" is the root itself,
// "Head/Jaw" a grandchild, as Transform::Find reads it) and one float of it: a component of the
// local position, local Euler angles (degrees) or local scale, or the weight of a blend shape,
// by shape name, on the object's BlendShapeTarget. Channels whose object or shape is missing are
// skipped without a message, as a pose simply does not reach them.
//
// Sampling binds a clip to a root (ClipBinding) and writes every channel's value at a time; time
// is clamped to 0..Length() for Once/ClampForever clips and wraps for Loop clips. Euler channels
// that animate only some axes keep the other axes at the values they had when the clip was bound,
// so reading angles back (0..360) never flips the pose.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_curve.h"
#include "platform/animation/blend_shape_target.h"
#include "platform/core/object.h"
#include "platform/math/rotation.h"

namespace platform {

class GameObject;
class Transform;

enum class AnimatedProperty {
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalEulerX,
  LocalEulerY,
  LocalEulerZ,
  LocalScaleX,
  LocalScaleY,
  LocalScaleZ,
  BlendShapeWeight,
};

// "localPosition.x", "localEulerAngles.y", "localScale.z", "blendShape.<name>"; nullopt for
// anything else. For a blend shape, `shapeName` receives the name.
std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view text,
                                                      std::string* shapeName);

struct AnimationChannel {
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalPositionX;
  std::string shapeName;  // for BlendShapeWeight
  AnimationCurve curve;
};

enum class WrapMode { Once, Loop, ClampForever };

class AnimationClip : public Object {
 public:
  explicit AnimationClip(std::string name = "AnimationClip") : Object(std::move(name)) {}

  void AddChannel(AnimationChannel channel);
  void AddTransformCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
  void AddBlendShapeCurve(std::string rendererPath, std::string shapeName, AnimationCurve curve);
  const std::vector<AnimationChannel>& Channels() const { return channels_; }

  // The last key time of any channel, unless set explicitly.
  float Length() const;
  void SetLength(float seconds) { length_ = seconds; }
  WrapMode GetWrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
  bool IsLooping() const { return wrapMode_ == WrapMode::Loop; }

  // Poses `root` at `time` once (binds and applies; for repeated sampling keep a ClipBinding).
  void SampleAnimation(GameObject& root, float time) const;

  // A clip from JSON text: {"name": "...", "length": s (optional), "wrapMode": "Once" | "Loop" |
  // "ClampForever", "channels": [{"path": "", "property": "localPosition.x", "keys": [[t, v],
  // ...]}]}. Without "name" the clip is unnamed. Null after an error naming `where` and what is
  // wrong; never throws.
  static std::unique_ptr<AnimationClip> FromJson(std::string_view text, std::string_view where);
  // Lets Resources::Load<AnimationClip>(path) read "<path>.json" files in the form above.
  static void RegisterLoader();

 private:
  std::vector<AnimationChannel> channels_;
  std::optional<float> length_;
  WrapMode wrapMode_ = WrapMode::Once;
};

// A clip resolved against one hierarchy. Targets are observed: a destroyed object is skipped.
class ClipBinding {
 public:
  ClipBinding() = default;
  ClipBinding(const AnimationClip& clip, GameObject& root);

  bool IsBoundTo(const AnimationClip* clip, const GameObject* root) const;
  // Writes every channel's value at `time` (seconds, wrapped or clamped by the clip's mode).
  void Apply(float time) const;

 private:
  struct TransformTarget {
    Handle<Transform> transform;
    // Channel index per axis, or -1.
    int position[3] = {-1, -1, -1};
    int euler[3] = {-1, -1, -1};
    int scale[3] = {-1, -1, -1};
    Vector3 restEuler{0, 0, 0};
  };
  struct ShapeTarget {
    Handle<Object> owner;  // the component implementing BlendShapeTarget
    BlendShapeTarget* target = nullptr;
    int shapeIndex = -1;
    int channel = -1;
  };

  Handle<AnimationClip> clip_;
  Handle<GameObject> root_;
  std::vector<TransformTarget> transforms_;
  std::vector<ShapeTarget> shapes_;
};

// Seconds into the clip at which `time` samples, by the clip's wrap mode.
float ClipSampleTime(const AnimationClip& clip, float time);

}  // namespace platform
