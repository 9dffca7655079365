// Templates: hierarchies of scene objects that are never part of the scene and never wake,
// made to be instantiated. A template owns its objects.
#pragma once

#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/scene/object_store.h"

namespace platform {

class GameObject;

class Template : public Object {
 public:
  explicit Template(std::string name);
  ~Template() override;

  // The template's root object; build the hierarchy under it with GameObject::Create(name,
  // parent) and AddComponent. Its components get no hooks while they are part of the template.
  GameObject* Root() const { return root_; }

 private:
  ObjectStore store_;
  GameObject* root_;
};

}  // namespace platform
