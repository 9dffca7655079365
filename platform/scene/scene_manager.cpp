#include "platform/scene/scene_manager.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/log.h"
#include "platform/scene/world.h"

namespace platform {

void SceneManager::Register(std::string name, Builder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) const {
  return scenes_.count(name) > 0;
}

bool SceneManager::RequestLoad(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("SceneManager->LoadScene: scene [" + name + "] is NOT registered; [" + active_ +
               "] stays");
    return false;
  }
  pending_ = name;
  return true;
}

bool SceneManager::LoadNow(const std::string& name, World& world) {
  if (!RequestLoad(name)) return false;
  ApplyPending(world);
  return true;
}

void SceneManager::ApplyPending(World& world) {
  if (!pending_) return;
  std::string name = std::move(*pending_);
  pending_.reset();
  world.DestroyForSceneLoad();
  world.FreeDestroyed();
  active_ = name;
  ++loadCount_;
  // Copy the builder: building may register scenes.
  Builder builder = scenes_.at(name);
  {
    World::Batch batch(world);
    builder();
  }
#if defined(__GLIBC__)
  // The old scene's objects and the new one's build temporaries leave free pages all through
  // the heap; the allocator keeps them resident until told. Handing them back here, once a
  // load, keeps a long session's resident memory that of the scene it plays.
  malloc_trim(0);
#endif
}

}  // namespace platform
