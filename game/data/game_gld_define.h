// Where the game's CSV tables live among the resources.
#pragma once

#include <string>
#include <string_view>

namespace game {

class GameGLDDefine {
 public:
  GameGLDDefine() = delete;
  // "GLD/{0}" with the table's name.
  static std::string GetGLDResourcePath(std::string_view pGLDName);
};

}  // namespace game
