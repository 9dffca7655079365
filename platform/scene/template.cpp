/*
 * Builds a template as a single root object in a store that has no world to run hooks.
 */
#include "platform/scene/template.h"

#include "platform/scene/game_object.h"

namespace platform {

std::unique_ptr<GameObject> MakeGameObject(std::string name, ObjectStore* store);

Template::Template(std::string name) : Object(name), store_(nullptr) {
  root_ = store_.Add(MakeGameObject(std::move(name), &store_));
}

Template::~Template() = default;

}  // namespace platform
