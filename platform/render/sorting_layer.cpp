/*
 * Keeps one process-wide table of layer names and a separate list of ids that gives their draw
 * order. An id is an index into the names, and names are added but never removed, so an id taken
 * before a SetLayers call still means the same name after it; only its position can change.
 */
#include "platform/render/sorting_layer.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform {
namespace {

struct Layers {
  std::vector<std::string> names{"Default"};  // by id
  std::vector<int> order{0};                  // ids, bottom band first
};

Layers& State() {
  static Layers layers;
  return layers;
}

int IdOf(std::string_view name) {
  auto& names = State().names;
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& names) {
  Layers& s = State();
  // Only the order is rebuilt: after {A, B} and then {B}, A keeps id 1 but has no position, so its
  // layer value reads 0.
  s.order.clear();
  if (std::find(names.begin(), names.end(), "Default") == names.end()) s.order.push_back(0);
  for (const std::string& name : names) {
    int id = IdOf(name);
    if (id < 0) {
      s.names.push_back(name);
      id = static_cast<int>(s.names.size()) - 1;
    }
    // A name listed twice keeps its first position.
    if (std::find(s.order.begin(), s.order.end(), id) == s.order.end()) s.order.push_back(id);
  }
}

int SortingLayer::NameToID(std::string_view name) {
  int id = IdOf(name);
  if (id < 0) {
    Log::Warning("SortingLayer: no layer named [" + std::string(name) + "]; using Default");
    return 0;
  }
  return id;
}

std::string SortingLayer::IDToName(int id) {
  auto& names = State().names;
  return id >= 0 && id < static_cast<int>(names.size()) ? names[id] : "Default";
}

int SortingLayer::GetLayerValueFromID(int id) {
  auto& order = State().order;
  auto it = std::find(order.begin(), order.end(), id);
  return it == order.end() ? 0 : static_cast<int>(it - order.begin());
}

}  // namespace platform
