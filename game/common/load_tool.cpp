/*
 * Finds or adds components by runtime type, and turns templates into scene objects attached under
 * a parent. The Instantiate and InstantiateOrCreate overloads all end in Copy and differ there
 * only in the orCreate flag; the path forms first load a template and pass its pointer on. Copy
 * makes the object at the scene root, then hands it to SetParent, which leaves the placement to
 * core::TransformUtil. Nulls flow through this chain, so a step that yields no object makes the
 * later ones do nothing. No state is kept between calls.
 */
#include "game/common/load_tool.h"

#include <type_traits>

#include "platform/scene/instantiate.h"
#include "platform/scene/transform.h"

namespace game {

using platform::Component;
using platform::GameObject;
using platform::Transform;

namespace {
void ReportAddFailed(const core::ComponentType& type) {
  platform::Log::Error("VeltLoad->GetOrAddComponent: component [" + type.ShortName() +
                       "] can NOT be added.");
}
}  // namespace

Component* LoadTool::GetOrAddComponent(const core::ComponentType& type, GameObject* go) {
  if (go == nullptr) return nullptr;
  // Looking before adding makes repeated calls return the same component instead of stacking
  // another one on the object.
  if (Component* found = type.Find(*go)) return found;
  Component* added = type.Add(*go);
  if (added == nullptr) ReportAddFailed(type);
  return added;
}

Component* LoadTool::GetOrAddComponent(const core::ComponentType& type, Component* com) {
  // A null object from GetGameObject is caught by the overload called here.
  return com != nullptr ? GetOrAddComponent(type, com->GetGameObject()) : nullptr;
}

Component* LoadTool::GetOrAddComponentInChildren(const core::ComponentType& type, GameObject* go,
                                                 bool includeInactive) {
  if (go == nullptr) return nullptr;
  // The match may sit on a descendant, so the returned component's object is not necessarily go.
  if (Component* found = type.FindInChildren(*go, includeInactive)) return found;
  Component* added = type.Add(*go);
  if (added == nullptr) ReportAddFailed(type);
  return added;
}

Component* LoadTool::GetOrAddComponentInChildren(const core::ComponentType& type, Component* com,
                                                 bool includeInactive) {
  return com != nullptr ? GetOrAddComponentInChildren(type, com->GetGameObject(), includeInactive)
                        : nullptr;
}

void LoadTool::SetParent(GameObject* go, Transform* parent, TransStayOption stayOption) {
  if (go != nullptr) SetParent(go->GetTransform(), parent, stayOption);
}

void LoadTool::SetParent(Component* com, Transform* parent, TransStayOption stayOption) {
  if (com == nullptr) return;
  core::TransformUtil::SetParent(com->GetTransform(), parent, CoreStayOption(stayOption));
}

core::TransformUtil::StayOption LoadTool::CoreStayOption(TransStayOption stayOption) {
  using Core = core::TransformUtil::StayOption;
  switch (stayOption) {
    case TransStayOption::World:
      return Core::World;
    case TransStayOption::Local:
      return Core::Local;
    // Non shares this branch with values outside the enum, so a stray cast such as 7 also ends in
    // Reset.
    default:
      return Core::Reset;
  }
}

namespace {

// With Local, a copy of a template object takes the template's own local values (which differ
// from its world pose, where the copy was made, for a child template) under the new parent.
void KeepLocalValues(GameObject& copy, const GameObject& tmpl) {
  // Example with an unrotated, unscaled parent at x = 10 and a template at local x = 1: the copy
  // made at the root has local x = 11, and this sets it back to 1 under the new parent.
  const Transform* source = tmpl.GetTransform();
  Transform* target = copy.GetTransform();
  target->SetLocalPosition(source->LocalPosition());
  target->SetLocalRotation(source->LocalRotation());
  target->SetLocalScale(source->LocalScale());
}

}  // namespace

// Defined in this source file, so it is instantiated just for the two source types used below,
// GameObject and Template.
template <class Source>
GameObject* LoadTool::Copy(const Source* tmpl, Transform* parent, TransStayOption stayOption,
                           bool orCreate) {
  GameObject* result = nullptr;
  // Kept in a variable because the local values may be restored only from a live template; an
  // object made by Create can come with a null tmpl, which must not be dereferenced.
  const bool copied = platform::IsAlive(tmpl);
  if (copied) {
    result = platform::Instantiate(tmpl, nullptr, true);
  } else if (orCreate) {
    result = GameObject::Create();
  }
  // With no live template and orCreate false, result is still null here and SetParent returns at
  // once.
  SetParent(result, parent, stayOption);
  // KeepLocalValues needs a GameObject to read from, so this part is compiled out for a
  // platform::Template source.
  if constexpr (std::is_same_v<Source, GameObject>) {
    if (copied && result != nullptr && stayOption == TransStayOption::Local) {
      KeepLocalValues(*result, *tmpl);
    }
  }
  return result;
}

GameObject* LoadTool::Instantiate(const GameObject* tmpl, Transform* parent,
                                  TransStayOption stayOption) {
  return Copy(tmpl, parent, stayOption, false);
}

GameObject* LoadTool::Instantiate(const platform::Template* tmpl, Transform* parent,
                                  TransStayOption stayOption) {
  return Copy(tmpl, parent, stayOption, false);
}

GameObject* LoadTool::Instantiate(std::string_view path, Transform* parent,
                                  TransStayOption stayOption) {
  if (path.empty()) return nullptr;
  return Instantiate(platform::Resources::Load<platform::Template>(path).Get(), parent, stayOption);
}

GameObject* LoadTool::InstantiateOrCreate(const GameObject* tmpl, Transform* parent,
                                          TransStayOption stayOption) {
  return Copy(tmpl, parent, stayOption, true);
}

GameObject* LoadTool::InstantiateOrCreate(const platform::Template* tmpl, Transform* parent,
                                          TransStayOption stayOption) {
  return Copy(tmpl, parent, stayOption, true);
}

// A load that finds nothing hands null to Copy with orCreate set, which leads to
// GameObject::Create.
GameObject* LoadTool::InstantiateOrCreate(std::string_view path, Transform* parent,
                                          TransStayOption stayOption) {
  return InstantiateOrCreate(platform::Resources::Load<platform::Template>(path).Get(), parent,
                             stayOption);
}

}  // namespace game
