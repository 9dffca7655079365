// Sorting layers: named draw-order bands for renderers, drawn in list order. "Default" (id 0)
// always exists. Renderers in a lower band draw first; within a band, lower sorting order first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SortingLayer {
 public:
  SortingLayer() = delete;
  // Replaces the list, bottom band first; "Default" is kept (appended first if missing).
  // Ids are stable per name for the process.
  static void SetLayers(const std::vector<std::string>& names);
  static int NameToID(std::string_view name);  // 0 (Default) for unknown names
  static std::string IDToName(int id);         // "Default" for unknown ids
  static int GetLayerValueFromID(int id);      // position in the list
};

}  // namespace platform
