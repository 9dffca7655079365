/*
 * Places a table's name under the GLD folder: "Item" gives "GLD/Item".
 */
#include "game/data/game_gld_define.h"

#include "platform/core/format.h"

namespace game {

std::string GameGLDDefine::GetGLDResourcePath(std::string_view pGLDName) {
  return platform::Format("GLD/{0}", pGLDName);
}

}  // namespace game
