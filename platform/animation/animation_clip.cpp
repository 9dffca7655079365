/*
 * Holds keyframe clips and applies them to an object hierarchy. FromJson turns a document into a
 * clip made of channels, each a path, a property and a curve. ClipBinding resolves those paths
 * once against a root object and remembers which channel drives which axis or blend shape; Apply
 * then turns a play time into a sample time with ClipSampleTime and writes the values. The binding
 * refers to channels by index, so a channel added to the clip later has no effect until a new
 * binding is built.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace platform {

// Matches the full name with exact case. `shapeName` is written just for a blend shape:
// "blendShape.Smile" yields BlendShapeWeight and "Smile", while "blendShape." with nothing after
// it is rejected.
std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view text,
                                                      std::string* shapeName) {
  struct Named {
    std::string_view name;
    AnimatedProperty property;
  };
  static constexpr Named kNames[] = {
      {"localPosition.x", AnimatedProperty::LocalPositionX},
      {"localPosition.y", AnimatedProperty::LocalPositionY},
      {"localPosition.z", AnimatedProperty::LocalPositionZ},
      {"localEulerAngles.x", AnimatedProperty::LocalEulerX},
      {"localEulerAngles.y", AnimatedProperty::LocalEulerY},
      {"localEulerAngles.z", AnimatedProperty::LocalEulerZ},
      {"localScale.x", AnimatedProperty::LocalScaleX},
      {"localScale.y", AnimatedProperty::LocalScaleY},
      {"localScale.z", AnimatedProperty::LocalScaleZ},
  };
  for (const Named& named : kNames) {
    if (text == named.name) return named.property;
  }
  constexpr std::string_view kShape = "blendShape.";
  if (text.size() > kShape.size() && text.starts_with(kShape)) {
    if (shapeName != nullptr) *shapeName = std::string(text.substr(kShape.size()));
    return AnimatedProperty::BlendShapeWeight;
  }
  return std::nullopt;
}

void AnimationClip::AddChannel(AnimationChannel channel) {
  channels_.push_back(std::move(channel));
}

void AnimationClip::AddTransformCurve(std::string path, AnimatedProperty property,
                                      AnimationCurve curve) {
  channels_.push_back({std::move(path), property, {}, std::move(curve)});
}

void AnimationClip::AddBlendShapeCurve(std::string rendererPath, std::string shapeName,
                                       AnimationCurve curve) {
  channels_.push_back({std::move(rendererPath), AnimatedProperty::BlendShapeWeight,
                       std::move(shapeName), std::move(curve)});
}

float AnimationClip::Length() const {
  // An explicit length wins over the keys, even when it is shorter than the last key. Otherwise
  // the curve that ends last sets it, and a clip without channels has length 0.
  if (length_) return *length_;
  float length = 0;
  for (const AnimationChannel& channel : channels_)
    length = std::max(length, channel.curve.EndTime());
  return length;
}

// Resolves the paths anew on each call, so a caller that poses the same object every frame does
// better to keep a ClipBinding.
void AnimationClip::SampleAnimation(GameObject& root, float time) const {
  ClipBinding(*this, root).Apply(time);
}

float ClipSampleTime(const AnimationClip& clip, float time) {
  const float length = clip.Length();
  // Returning early also keeps a zero length away from fmod, which would give NaN.
  if (!std::isfinite(time) || length <= 0.0f) return 0.0f;
  if (clip.IsLooping()) {
    float wrapped = std::fmod(time, length);
    if (wrapped < 0) wrapped += length;
    // The end of a loop shows the last frame, not the first.
    if (wrapped == 0.0f && time > 0.0f) wrapped = length;
    return wrapped;
  }
  return std::clamp(time, 0.0f, length);
}

namespace {

// A JSON number as a float, if it is finite and within float range.
std::optional<float> FiniteFloat(const nlohmann::json& number) {
  if (!number.is_number()) return std::nullopt;
  const double value = number.get<double>();
  // The bound lies just under the largest float; converting a double beyond the float range is
  // undefined.
  if (!std::isfinite(value) || std::fabs(value) > 3.4e38) return std::nullopt;
  return static_cast<float>(value);
}

// Gives 0, 1 or 2 for x, y or z, which needs the three axes of a group to stay consecutive in the
// enum.
int Axis(AnimatedProperty property, AnimatedProperty first) {
  return static_cast<int>(property) - static_cast<int>(first);
}

}  // namespace

// Resolves each channel to its target object. A path that finds nothing is skipped without an
// error, so a clip can be applied to a hierarchy that has just some of its objects.
ClipBinding::ClipBinding(const AnimationClip& clip, GameObject& root) : clip_(&clip), root_(&root) {
  const auto& channels = clip.Channels();
  for (int i = 0; i < static_cast<int>(channels.size()); ++i) {
    const AnimationChannel& channel = channels[i];
    Transform* transform =
        channel.path.empty() ? root.GetTransform() : root.GetTransform()->Find(channel.path);
    if (transform == nullptr) continue;
    if (channel.property == AnimatedProperty::BlendShapeWeight) {
      for (const auto& component : transform->GetGameObject()->Components()) {
        auto* target = dynamic_cast<BlendShapeTarget*>(component.get());
        if (target == nullptr || !component->IsAlive()) continue;
        const int index = target->BlendShapeIndex(channel.shapeName);
        // The first live blend shape component on the object decides: if it lacks the shape, the
        // channel is dropped and no further component is tried. The handle is stored beside the
        // raw `target` pointer so that Apply can tell whether the component still exists.
        if (index >= 0) shapes_.push_back({Handle<Object>(component.get()), target, index, i});
        break;
      }
      continue;
    }
    // Channels on the same transform share one entry, so Apply writes each of its position,
    // rotation and scale at most once.
    auto found =
        std::find_if(transforms_.begin(), transforms_.end(),
                     [&](const TransformTarget& t) { return t.transform.Get() == transform; });
    if (found == transforms_.end()) {
      TransformTarget target;
      target.transform = transform;
      // Rotation axes without a channel keep the angles read here. With rest angles (0, 30, 0) and
      // a channel on z alone, Apply writes (0, 30, z).
      target.restEuler = transform->LocalEulerAngles();
      transforms_.push_back(target);
      found = transforms_.end() - 1;
    }
    const AnimatedProperty p = channel.property;
    // The range tests rely on the enum listing position, then Euler angles, then scale; blend
    // shapes have already been handled above. When two channels drive the same axis, the later one
    // wins.
    if (p <= AnimatedProperty::LocalPositionZ) {
      found->position[Axis(p, AnimatedProperty::LocalPositionX)] = i;
    } else if (p <= AnimatedProperty::LocalEulerZ) {
      found->euler[Axis(p, AnimatedProperty::LocalEulerX)] = i;
    } else {
      found->scale[Axis(p, AnimatedProperty::LocalScaleX)] = i;
    }
  }
}

bool ClipBinding::IsBoundTo(const AnimationClip* clip, const GameObject* root) const {
  // Both handles must be live, so an empty binding, or one whose clip or root was destroyed, never
  // matches and the caller builds a new one.
  return clip_ && root_ && clip_.Get() == clip && root_.Get() == root;
}

void ClipBinding::Apply(float time) const {
  const AnimationClip* clip = clip_.Get();
  if (clip == nullptr) return;
  const float t = ClipSampleTime(*clip, time);
  const auto& channels = clip->Channels();
  auto value = [&](int channel) { return channels[channel].curve.Evaluate(t); };
  for (const TransformTarget& target : transforms_) {
    Transform* transform = target.transform.Get();
    if (transform == nullptr) continue;
    const bool hasPosition =
        target.position[0] >= 0 || target.position[1] >= 0 || target.position[2] >= 0;
    const bool hasEuler = target.euler[0] >= 0 || target.euler[1] >= 0 || target.euler[2] >= 0;
    const bool hasScale = target.scale[0] >= 0 || target.scale[1] >= 0 || target.scale[2] >= 0;
    if (hasPosition) {
      // Starts from the current position, so an axis without a channel stays free for other code
      // to move. Scale works the same way; rotation starts from the rest angles instead.
      Vector3 p = transform->LocalPosition();
      for (int axis = 0; axis < 3; ++axis) {
        if (target.position[axis] >= 0) p[axis] = value(target.position[axis]);
      }
      transform->SetLocalPosition(p);
    }
    if (hasEuler) {
      Vector3 e = target.restEuler;
      for (int axis = 0; axis < 3; ++axis) {
        if (target.euler[axis] >= 0) e[axis] = value(target.euler[axis]);
      }
      transform->SetLocalEulerAngles(e);
    }
    if (hasScale) {
      Vector3 s = transform->LocalScale();
      for (int axis = 0; axis < 3; ++axis) {
        if (target.scale[axis] >= 0) s[axis] = value(target.scale[axis]);
      }
      transform->SetLocalScale(s);
    }
  }
  for (const ShapeTarget& shape : shapes_) {
    if (!shape.owner) continue;
    shape.target->SetBlendShapeWeight(shape.shapeIndex, value(shape.channel));
  }
}

// Builds a clip from JSON text. The first error is logged with `where` and returns null,
// discarding the clip built so far, so a caller never gets a partial one.
std::unique_ptr<AnimationClip> AnimationClip::FromJson(std::string_view text,
                                                       std::string_view where) {
  using nlohmann::json;
  // The last argument turns exceptions off; a syntax error comes back as a discarded value, tested
  // below.
  const json doc = json::parse(text, nullptr, false);
  auto fail = [&](std::string_view what) {
    Log::Error(Format("AnimationClip->FromJson: [{0}] {1}", where, what));
    return std::unique_ptr<AnimationClip>();
  };
  if (doc.is_discarded() || !doc.is_object()) return fail("is not a JSON object");
  // Unnamed: the resource loader names it after its file unless the file names it.
  auto clip = std::make_unique<AnimationClip>("");
  if (auto name = doc.find("name"); name != doc.end()) {
    if (!name->is_string()) return fail("\"name\" is not a string");
    clip->SetName(name->get<std::string>());
  }
  if (auto length = doc.find("length"); length != doc.end()) {
    const std::optional<float> seconds = FiniteFloat(*length);
    if (!seconds || *seconds < 0) return fail("\"length\" is not a number of seconds");
    clip->SetLength(*seconds);
  }
  if (auto mode = doc.find("wrapMode"); mode != doc.end()) {
    const std::string value = mode->is_string() ? mode->get<std::string>() : std::string();
    if (value == "Once") {
      clip->SetWrapMode(WrapMode::Once);
    } else if (value == "Loop") {
      clip->SetWrapMode(WrapMode::Loop);
    } else if (value == "ClampForever") {
      clip->SetWrapMode(WrapMode::ClampForever);
    } else {
      return fail("\"wrapMode\" is not Once, Loop or ClampForever");
    }
  }
  const auto channels = doc.find("channels");
  // The array is required but may be empty, which gives a clip that moves nothing.
  if (channels == doc.end() || !channels->is_array()) return fail("has no \"channels\" array");
  for (size_t i = 0; i < channels->size(); ++i) {
    const json& entry = (*channels)[i];
    const std::string at = Format("channel {0}", i);
    if (!entry.is_object()) return fail(at + " is not an object");
    const auto path = entry.find("path");
    const auto property = entry.find("property");
    const auto keys = entry.find("keys");
    if (path != entry.end() && !path->is_string()) return fail(at + ": \"path\" is not a string");
    if (property == entry.end() || !property->is_string()) {
      return fail(at + ": \"property\" is missing");
    }
    AnimationChannel channel;
    // A missing path stays empty, which ClipBinding takes as the root object itself.
    if (path != entry.end()) channel.path = path->get<std::string>();
    const std::optional<AnimatedProperty> parsed =
        ParseAnimatedProperty(property->get_ref<const std::string&>(), &channel.shapeName);
    if (!parsed) return fail(at + ": unknown property [" + property->get<std::string>() + "]");
    channel.property = *parsed;
    if (keys == entry.end() || !keys->is_array()) return fail(at + ": \"keys\" is not an array");
    std::vector<Keyframe> frames;
    for (const json& key : *keys) {
      // A key such as [0.5, 2] means value 2 at 0.5 seconds; an entry with a third element is
      // refused.
      if (!key.is_array() || key.size() != 2) return fail(at + ": a key is not [time, value]");
      const std::optional<float> t = FiniteFloat(key[0]);
      const std::optional<float> v = FiniteFloat(key[1]);
      if (!t || !v) return fail(at + ": a key is not two finite numbers");
      frames.push_back({*t, *v});
    }
    channel.curve = AnimationCurve(std::move(frames));
    clip->AddChannel(std::move(channel));
  }
  return clip;
}

void AnimationClip::RegisterLoader() {
  Resources::RegisterLoader<AnimationClip>(
      {".json"}, [](const LoadRequest& request) -> std::unique_ptr<AnimationClip> {
        // The resource path serves as the label in error messages, and a document that fails to
        // parse hands null back to the loader's caller.
        return FromJson(request.bytes, request.resourcePath);
      });
}

}  // namespace platform
