#include "game/common/load_tool.h"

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
  if (Component* found = type.Find(*go)) return found;
  Component* added = type.Add(*go);
  if (added == nullptr) ReportAddFailed(type);
  return added;
}

Component* LoadTool::GetOrAddComponent(const core::ComponentType& type, Component* com) {
  return com != nullptr ? GetOrAddComponent(type, com->GetGameObject()) : nullptr;
}

Component* LoadTool::GetOrAddComponentInChildren(const core::ComponentType& type, GameObject* go,
                                                 bool includeInactive) {
  if (go == nullptr) return nullptr;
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
  Transform* trans = com->GetTransform();
  switch (stayOption) {
    case TransStayOption::World:
      trans->SetParent(parent, true);
      return;
    case TransStayOption::Local:
      trans->SetParent(parent, false);
      return;
    default:
      trans->SetParent(parent, false);
      trans->SetLocalPosition(platform::Vector3(0, 0, 0));
      trans->SetLocalRotation(platform::Quaternion(1, 0, 0, 0));
      trans->SetLocalScale(platform::Vector3(1, 1, 1));
      return;
  }
}

namespace {

// The copy is made at the scene root at the template's world pose; with Local the template's
// own local values (which differ from that pose for a child template) then become the copy's
// local values under the new parent.
void Attach(GameObject* copy, const GameObject& tmpl, Transform* parent,
            LoadTool::TransStayOption stayOption) {
  LoadTool::SetParent(copy, parent, stayOption);
  if (stayOption != LoadTool::TransStayOption::Local) return;
  const Transform* source = tmpl.GetTransform();
  Transform* target = copy->GetTransform();
  target->SetLocalPosition(source->LocalPosition());
  target->SetLocalRotation(source->LocalRotation());
  target->SetLocalScale(source->LocalScale());
}

}  // namespace

GameObject* LoadTool::Instantiate(const GameObject* tmpl, Transform* parent,
                                  TransStayOption stayOption) {
  if (!platform::IsAlive(tmpl)) return nullptr;
  GameObject* copy = platform::Instantiate(tmpl, nullptr, true);
  if (copy != nullptr) Attach(copy, *tmpl, parent, stayOption);
  return copy;
}

GameObject* LoadTool::Instantiate(const platform::Template* tmpl, Transform* parent,
                                  TransStayOption stayOption) {
  if (!platform::IsAlive(tmpl)) return nullptr;
  GameObject* copy = platform::Instantiate(tmpl, nullptr, true);
  SetParent(copy, parent, stayOption);
  return copy;
}

GameObject* LoadTool::Instantiate(std::string_view path, Transform* parent,
                                  TransStayOption stayOption) {
  if (path.empty()) return nullptr;
  return Instantiate(platform::Resources::Load<platform::Template>(path).Get(), parent, stayOption);
}

GameObject* LoadTool::InstantiateOrCreate(const GameObject* tmpl, Transform* parent,
                                          TransStayOption stayOption) {
  if (!platform::IsAlive(tmpl)) {
    GameObject* created = GameObject::Create();
    SetParent(created, parent, stayOption);
    return created;
  }
  return Instantiate(tmpl, parent, stayOption);
}

GameObject* LoadTool::InstantiateOrCreate(const platform::Template* tmpl, Transform* parent,
                                          TransStayOption stayOption) {
  GameObject* result =
      platform::IsAlive(tmpl) ? platform::Instantiate(tmpl, nullptr, true) : GameObject::Create();
  SetParent(result, parent, stayOption);
  return result;
}

GameObject* LoadTool::InstantiateOrCreate(std::string_view path, Transform* parent,
                                          TransStayOption stayOption) {
  return InstantiateOrCreate(platform::Resources::Load<platform::Template>(path).Get(), parent,
                             stayOption);
}

}  // namespace game
