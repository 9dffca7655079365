/*
 * Holds each object's local pose and its place in the tree, and derives world values from them.
 * Setters change local fields and call MarkDirty, which reaches down through the descendants;
 * LocalToWorldMatrix rebuilds a dirty matrix from the parent's on the next read. Position and the
 * point and vector conversions go through that matrix, while rotation and scale are multiplied up
 * the parent chain on each call. SetParent also tells the world when a move turns the object
 * active or inactive.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

// Beyond the Component base, only the local pose is copied. The copy starts without parent or
// children and with a dirty matrix; had it taken over the links, its destructor would cut the
// original's children loose.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() {
  Unlink();
}

void Transform::Unlink() {
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
  }
  for (Transform* child : children_) child->parent_ = nullptr;
  children_.clear();
}

// There is no early exit for a transform that is already dirty, because the change count must rise
// for each change even if nobody has read the matrix since the last one.
void Transform::MarkDirty() {
  ++changeCount_;
  dirty_ = true;
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 position) {
  localPosition_ = position;
  MarkDirty();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  localRotation_ = glm::normalize(rotation);
  MarkDirty();
}

Vector3 Transform::LocalEulerAngles() const {
  return QuatToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  SetLocalRotation(EulerToQuat(degrees));
}

void Transform::SetLocalScale(Vector3 scale) {
  localScale_ = scale;
  MarkDirty();
}

void Transform::SetLocalPose(Vector3 position, Quaternion rotation, Vector3 scale) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  localScale_ = scale;
  MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  // A dirty parent implies dirty descendants, so a clean cache can be returned without looking up
  // the chain. The local matrix scales first, then rotates, then translates.
  if (dirty_) {
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(Matrix4x4(1.0f), localScale_);
    localToWorld_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return localToWorld_;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
  return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::Position() const {
  return Vector3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(Vector3 position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
  return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
  // World rotation is parent times local, so the parent's is undone on the left: with the parent
  // turned 90 degrees about Y, a wanted 120 becomes a local 30.
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

Vector3 Transform::EulerAngles() const {
  return QuatToEuler(Rotation());
}

void Transform::SetEulerAngles(Vector3 degrees) {
  SetRotation(EulerToQuat(degrees));
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Transform::LossyScale() const {
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

Vector3 Transform::Forward() const {
  return platform::Forward(Rotation());
}
Vector3 Transform::Right() const {
  return platform::Right(Rotation());
}
Vector3 Transform::Up() const {
  return platform::Up(Rotation());
}

Vector3 Transform::TransformPoint(Vector3 point) const {
  return Vector3(LocalToWorldMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
  return Vector3(WorldToLocalMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::TransformDirection(Vector3 direction) const {
  return Rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
  return glm::inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(Vector3 vector) const {
  return Vector3(LocalToWorldMatrix() * Vector4(vector, 0.0f));
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
  return Vector3(WorldToLocalMatrix() * Vector4(vector, 0.0f));
}

void Transform::Translate(Vector3 offset, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
  Quaternion delta = EulerToQuat(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * delta);
  } else {
    SetRotation(delta * Rotation());
  }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 direction = worldPoint - Position();
  if (glm::length(direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, up));
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (const Transform* p = parent; p != nullptr; p = p->parent_) {
    assert(p != this && "Transform::SetParent would make an object its own ancestor");
    if (p == this) return;
  }
  GameObject* object = GetGameObject();
  World* world = object->Store()->GetWorld();
  if (parent != nullptr) {
    assert(parent->GetGameObject()->Store() == object->Store() &&
           "Transform::SetParent across a template and the scene");
    if (world != nullptr) world->CheckParentUsable(parent->GetGameObject());
  }
  // World values must be read before the links change, since they are computed through the old
  // parent.
  Vector3 position = Position();
  Quaternion rotation = Rotation();
  Vector3 scale = LossyScale();
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  // Solves for the local values that give the same world pose. Under an unrotated parent at x = 10
  // scaled by 2, an object at x = 14 with scale 1 gets local x = 2 and scale 0.5.
  if (keepWorldPose) {
    Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3(1.0f);
    Vector3 safe = glm::max(glm::abs(parentScale), Vector3(1e-12f)) * glm::sign(parentScale);
    localScale_ = scale / safe;
    localRotation_ =
        parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * rotation) : rotation;
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  }
  MarkDirty();
  // RecomputeActive shows whether the move changes the active state. The old value is then put
  // back, because OnActiveChanged finds changed objects by comparing before and after, and would
  // otherwise skip this one.
  bool wasActive = object->ActiveInHierarchy();
  object->RecomputeActive();
  if (world != nullptr && object->ActiveInHierarchy() != wasActive) {
    // Re-run the activation walk from this object with its new parent.
    object->activeInHierarchy_ = wasActive;
    world->OnActiveChanged(*object);
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
  if (parent_ == nullptr) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts among the other siblings, as this one is taken out first: moving A to 1 in A,
// B, C gives B, A, C. Values out of range go to the nearest end.
void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

// Each path part picks the first child with that name and does not go back to try a later
// namesake. "Arm/Hand" looks for Arm here, then Hand under it; an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty() && node != nullptr) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : node->children_) {
      if (child->GetGameObject()->Name() == name) {
        next = child;
        break;
      }
    }
    node = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return node == this ? nullptr : const_cast<Transform*>(node);
}

Transform* Transform::Root() {
  Transform* node = this;
  while (node->parent_ != nullptr) node = node->parent_;
  return node;
}

// A transform counts as its own child here; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* p = this; p != nullptr; p = p->parent_) {
    if (p == ancestor) return true;
  }
  return false;
}

}  // namespace platform
