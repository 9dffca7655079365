/*
 * Records which instance is bound to which type, in two maps kept in step: type to instance for
 * lookups, instance to types for unbinding. All functions share one process-wide state. The
 * destruction of an engine object shows only in its anchor, so binds and lookups drop a dead
 * object's entry when they meet it.
 */
#include "core/instance_container.h"

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace core {
namespace {

// identity names the object as a whole, while pointer is the address handed out for the bound
// type; under multiple inheritance the two can differ.
struct Bound {
  const void* identity;
  void* pointer;
  Type instanceType;
  std::shared_ptr<platform::LifeAnchor> anchor;
};

struct Entry {
  Type runtimeType;
  std::shared_ptr<platform::LifeAnchor> anchor;
  std::set<Type> types;
};

// An instance without an anchor never counts as dead.
bool Dead(const std::shared_ptr<platform::LifeAnchor>& anchor) {
  return anchor && anchor->object == nullptr;
}

// typeInstanceMaps and instanceTypeMaps: a type is in an instance's set exactly when the first
// map binds that type to that instance.
struct Maps {
  std::unordered_map<Type, Bound> typeInstanceMaps;
  std::unordered_map<const void*, Entry> instanceTypeMaps;

  // identity is taken by value because callers pass it from a Bound that the loop erases.
  void RemoveEntry(const void* identity) {
    const auto entry = instanceTypeMaps.find(identity);
    if (entry == instanceTypeMaps.end()) return;
    for (const Type& type : entry->second.types) typeInstanceMaps.erase(type);
    instanceTypeMaps.erase(entry);
  }
  // Drops the bindings of an engine object that has been destroyed since it was bound.
  void PruneIfDead(const void* identity) {
    const auto entry = instanceTypeMaps.find(identity);
    if (entry != instanceTypeMaps.end() && Dead(entry->second.anchor)) RemoveEntry(identity);
  }
};

Maps& State() {
  static Maps maps;
  return maps;
}

}  // namespace

void InstanceContainer::BindTypes(const Instance& instance, bool force,
                                  std::vector<TypedPointer> types) {
  Maps& maps = State();
  auto existing = maps.instanceTypeMaps.find(instance.identity);
  // An entry left by a destroyed object whose address has been reused belongs to another object.
  if (existing != maps.instanceTypeMaps.end() &&
      (Dead(existing->second.anchor) || existing->second.anchor != instance.anchor)) {
    maps.RemoveEntry(instance.identity);
  }
  // An existing entry is kept, so a second bind adds types. The reference stays valid through the
  // loop, which removes only other instances' entries, and unordered_map keeps references to the
  // remaining elements.
  Entry& entry =
      maps.instanceTypeMaps
          .try_emplace(instance.identity, Entry{instance.runtimeType, instance.anchor, {}})
          .first->second;
  for (const TypedPointer& typed : types) {
    if (entry.types.contains(typed.type)) continue;
    if (auto other = maps.typeInstanceMaps.find(typed.type); other != maps.typeInstanceMaps.end()) {
      const void* otherIdentity = other->second.identity;
      // A dead holder loses all its types and gives way without a warning, even when force is
      // false.
      if (Dead(other->second.anchor)) {
        maps.RemoveEntry(otherIdentity);
      } else if (!force) {
        platform::Log::Warning(platform::Format(
            "InstanceContainer->Bind: can NOT bind type [{0}] to instance [{1}], because type "
            "ALREADY bind to other instance [{2}]",
            typed.type.ShortName(), instance.runtimeType.ShortName(),
            other->second.instanceType.ShortName()));
        continue;
      } else {
        // Only this type is taken: if A holds X and Y, forcing Y onto B leaves A with X. Were Y
        // its last type, A's entry would go too.
        UnbindTypes(otherIdentity, std::span<const Type>(&typed.type, 1));
      }
    }
    maps.typeInstanceMaps.insert_or_assign(
        typed.type, Bound{instance.identity, typed.pointer, instance.runtimeType, instance.anchor});
    entry.types.insert(typed.type);
  }
}

void InstanceContainer::UnbindTypes(const void* identity, std::span<const Type> types) {
  if (identity == nullptr) return;
  Maps& maps = State();
  const auto entry = maps.instanceTypeMaps.find(identity);
  if (entry == maps.instanceTypeMaps.end()) return;
  for (const Type& type : types) {
    // Checking the instance's own set first leaves a type bound to another instance untouched.
    if (entry->second.types.erase(type) > 0) maps.typeInstanceMaps.erase(type);
  }
  if (entry->second.types.empty()) maps.instanceTypeMaps.erase(entry);
}

void InstanceContainer::UnbindAllOf(const void* identity) {
  if (identity != nullptr) State().RemoveEntry(identity);
}

void* InstanceContainer::Find(const Type& type) {
  Maps& maps = State();
  const auto bound = maps.typeInstanceMaps.find(type);
  if (bound == maps.typeInstanceMaps.end()) return nullptr;
  if (Dead(bound->second.anchor)) {
    // One dead hit clears every type of that object, and bound is invalid afterwards.
    maps.RemoveEntry(bound->second.identity);
    return nullptr;
  }
  return bound->second.pointer;
}

const void* InstanceContainer::Get(const Type& type) {
  Maps& maps = State();
  // Find runs first to drop a dead binding; a non-null result means the binding is still there, so
  // at() cannot throw.
  if (Find(type) == nullptr) return nullptr;
  return maps.typeInstanceMaps.at(type).identity;
}

std::vector<Type> InstanceContainer::TypesOfIdentity(const void* identity) {
  Maps& maps = State();
  maps.PruneIfDead(identity);
  const auto entry = maps.instanceTypeMaps.find(identity);
  if (entry == maps.instanceTypeMaps.end()) return {};
  return {entry->second.types.begin(), entry->second.types.end()};
}

bool InstanceContainer::HasEntryFor(const void* identity) {
  Maps& maps = State();
  // Without this, the address of a destroyed object would still count as bound.
  maps.PruneIfDead(identity);
  return maps.instanceTypeMaps.contains(identity);
}

}  // namespace core
