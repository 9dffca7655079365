// The salon's light, one rig for every picture of the customer (the game's scene, the app's icon
// and the content's test stage), so they all show her the same way: a warm key from above right
// in front of her, a dim warm fill from the other side and a little below that opens the key's
// shadow side without a second hard edge, and a low ambient.
#pragma once

namespace platform {
class Light;
}  // namespace platform

namespace game::content {

struct SalonLights {
  platform::Light* key = nullptr;
  platform::Light* fill = nullptr;
};

// Creates the "Key Light" and "Fill Light" objects at the scene's root and sets the ambient.
SalonLights AddSalonLights();

}  // namespace game::content
