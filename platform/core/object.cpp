/*
 * Gives each object a shared anchor that handles hold in place of the object, so clearing one
 * pointer empties them all.
 */
#include "platform/core/object.h"

#include <atomic>

#include "platform/scene/clone_session.h"

namespace platform {
namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object(std::string name) : anchor_(std::make_shared<LifeAnchor>()), id_(nextInstanceId++) {
  anchor_->object = this;
  anchor_->name = std::move(name);
}

Object::Object(const Object& other) : Object(other.Name()) {}

Object::~Object() {
  anchor_->object = nullptr;
}

HandleBase::HandleBase(const Object* object) {
  Assign(object);
}

HandleBase::HandleBase(const HandleBase& other) : anchor_(other.anchor_) {
  if (CloneSession* session = CloneSession::Current()) session->Track(this);
}

HandleBase::HandleBase(HandleBase&& other) noexcept : anchor_(std::move(other.anchor_)) {
  if (CloneSession* session = CloneSession::Current()) session->Track(this);
}

HandleBase::~HandleBase() {
  // The session tracks handles by address, so it must let go before this memory does.
  if (CloneSession* session = CloneSession::Current()) session->Forget(this);
}

void HandleBase::Assign(const Object* object) {
  // A handle made from a dead object starts empty, so its Identity() is null, unlike that of one
  // made earlier.
  if (object != nullptr && object->IsAlive()) {
    anchor_ = object->Anchor();
  } else {
    anchor_.reset();
  }
}

}  // namespace platform
