/*
 * Finds, adds or removes components by runtime type, and copies templates or makes empty objects
 * in their place. Overloads taking a component or a path first resolve it to a scene object or
 * template, then pass it on. Plain instantiation ends in Copy, which gives null for a dead
 * template.
 */
#include "core/object_util.h"

#include "platform/core/format.h"

namespace core {

using platform::Component;
using platform::GameObject;
using platform::Transform;

void ObjectUtil::ReportAddFailed(const std::string& typeName) {
  platform::Log::Error(platform::Format(
      "GameObjectUtil->GetOrAddComponent: component [{0}] can NOT be added.", typeName));
}

Component* ObjectUtil::GetOrAddComponent(GameObject* go, const ComponentType& type) {
  if (go == nullptr) return nullptr;
  if (Component* found = type.Find(*go)) return found;
  Component* added = type.Add(*go);
  // Only a failed add is logged; a null object returned above stays silent.
  if (added == nullptr) ReportAddFailed(type.ShortName());
  return added;
}

Component* ObjectUtil::GetOrAddComponent(Component* com, const ComponentType& type) {
  return com != nullptr ? GetOrAddComponent(com->GetGameObject(), type) : nullptr;
}

void ObjectUtil::RemoveComponent(GameObject* go, const ComponentType& type) {
  if (go == nullptr) return;
  if (Component* found = type.Find(*go)) platform::Destroy(found);
}

void ObjectUtil::RemoveComponent(Component* com, const ComponentType& type) {
  // The search covers the whole object, so the component destroyed may be com itself.
  if (com != nullptr) RemoveComponent(com->GetGameObject(), type);
}

GameObject* ObjectUtil::Instantiate(const GameObject* tmpl, Transform* parent,
                                    StayOption stayOption) {
  return Copy(tmpl, parent, stayOption);
}

GameObject* ObjectUtil::Instantiate(const platform::Template* tmpl, Transform* parent,
                                    StayOption stayOption) {
  return Copy(tmpl, parent, stayOption);
}

GameObject* ObjectUtil::Instantiate(std::string_view path, Transform* parent,
                                    StayOption stayOption) {
  return Instantiate(platform::Resources::Load<platform::Template>(path).Get(), parent, stayOption);
}

GameObject* ObjectUtil::InstantiateOrCreate(const GameObject* tmpl, Transform* parent,
                                            StayOption stayOption) {
  // Liveness is tested here rather than by checking the result, so a live template whose copy
  // fails gives null, not an empty object.
  if (platform::IsAlive(tmpl)) return Instantiate(tmpl, parent, stayOption);
  GameObject* created = GameObject::Create();
  TransformUtil::SetParent(created->GetTransform(), parent, stayOption);
  return created;
}

GameObject* ObjectUtil::InstantiateOrCreate(const platform::Template* tmpl, Transform* parent,
                                            StayOption stayOption) {
  if (platform::IsAlive(tmpl)) return Instantiate(tmpl, parent, stayOption);
  // The cast selects the GameObject overload, since a bare nullptr would be ambiguous. That
  // overload sees no live template and goes straight to creating the object.
  return InstantiateOrCreate(static_cast<const GameObject*>(nullptr), parent, stayOption);
}

GameObject* ObjectUtil::InstantiateOrCreate(std::string_view path, Transform* parent,
                                            StayOption stayOption) {
  // A failed load arrives as a null template and so ends in a new empty object, unlike Instantiate
  // with the same path.
  return InstantiateOrCreate(platform::Resources::Load<platform::Template>(path).Get(), parent,
                             stayOption);
}

}  // namespace core
