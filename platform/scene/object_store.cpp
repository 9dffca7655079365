/*
 * Keeps objects in a flat list whose slots the objects remember, so that giving one up needs no
 * search; the hierarchy itself lives in the transforms.
 */
#include "platform/scene/object_store.h"

#include <cassert>

#include "platform/scene/game_object.h"

namespace platform {

ObjectStore::~ObjectStore() {
  // Children first is not needed: objects only observe each other through the hierarchy,
  // and each GameObject unlinks its transform on destruction.
  while (!objects_.empty()) objects_.pop_back();
}

GameObject* ObjectStore::Add(std::unique_ptr<GameObject> object) {
  object->storeIndex_ = objects_.size();
  object->store_ = this;
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

// The last object fills the gap and learns its new index: releasing B from A, B, C, D leaves A, D,
// C. List order can therefore differ from creation order once something has been released.
std::unique_ptr<GameObject> ObjectStore::Release(GameObject* object) {
  size_t index = object->storeIndex_;
  assert(index < objects_.size() && objects_[index].get() == object &&
         "ObjectStore::Release: object is not in this store");
  std::unique_ptr<GameObject> owned = std::move(objects_[index]);
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->storeIndex_ = index;
  }
  objects_.pop_back();
  return owned;
}

std::vector<GameObject*> ObjectStore::Roots() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    if (object->GetTransform()->Parent() == nullptr) roots.push_back(object.get());
  }
  return roots;
}

}  // namespace platform
