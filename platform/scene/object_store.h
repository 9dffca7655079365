// Owns a set of scene objects: the running scene's, or one template's.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class World;

class ObjectStore {
 public:
  // `world` runs the hooks of the store's objects; null for a template store, whose objects
  // never wake.
  explicit ObjectStore(World* world) : world_(world) {}
  ~ObjectStore();
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  World* GetWorld() const { return world_; }

  GameObject* Add(std::unique_ptr<GameObject> object);
  // Gives up ownership of an object (destruction moves it to the world's graveyard).
  std::unique_ptr<GameObject> Release(GameObject* object);

  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
  std::vector<GameObject*> Roots() const;

 private:
  World* world_;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace platform
