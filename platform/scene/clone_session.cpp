/*
 * Keeps a per-thread chain of open copy sessions and, on closing one, redirects the tracked
 * handles whose targets were copied. Sessions must close in the reverse order of opening, because
 * each restores the one before it.
 */
#include "platform/scene/clone_session.h"

namespace platform {
namespace {
thread_local CloneSession* currentSession = nullptr;
}

CloneSession::CloneSession() : previous_(currentSession) {
  currentSession = this;
}

CloneSession::~CloneSession() {
  if (!finished_) Finish();
}

CloneSession* CloneSession::Current() {
  return currentSession;
}

void CloneSession::MapObject(const Object& original, Object& copy) {
  copies_[original.Anchor().get()] = &copy;
}

Object* CloneSession::CopyOf(const Object& original) const {
  auto it = copies_.find(original.Anchor().get());
  return it == copies_.end() ? nullptr : it->second;
}

void CloneSession::Finish() {
  finished_ = true;
  currentSession = previous_;
  // Handles whose target has no entry in copies_ keep their anchor.
  for (HandleBase* handle : tracked_) {
    auto it = copies_.find(handle->Identity());
    if (it != copies_.end()) handle->anchor_ = it->second->Anchor();
  }
  tracked_.clear();
}

}  // namespace platform
