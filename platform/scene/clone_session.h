// Reference remapping while a hierarchy is deep-copied.
//
// While a session is open on this thread, every handle that is copy- or move-constructed is
// tracked. The instantiating code records original -> copy for each copied object; Finish()
// points each tracked handle whose target was copied at that copy, so references inside the
// copied hierarchy lead to the copies and references outside it stay as they were.
#pragma once

#include <unordered_map>
#include <unordered_set>

#include "platform/core/object.h"

namespace platform {

class CloneSession {
 public:
  CloneSession();
  ~CloneSession();
  CloneSession(const CloneSession&) = delete;
  CloneSession& operator=(const CloneSession&) = delete;

  static CloneSession* Current();

  void MapObject(const Object& original, Object& copy);
  // The copy made of `original` in this session, or null.
  Object* CopyOf(const Object& original) const;
  // Remaps every tracked handle and closes the session. Called once.
  void Finish();

  void Track(HandleBase* handle) { tracked_.insert(handle); }
  void Forget(HandleBase* handle) { tracked_.erase(handle); }

 private:
  CloneSession* previous_;
  bool finished_ = false;
  std::unordered_map<const LifeAnchor*, Object*> copies_;
  std::unordered_set<HandleBase*> tracked_;
};

}  // namespace platform
