// Loading render assets by resource path (Resources::Load<T>):
//   Texture2D  <path>.png (or .jpg): the decoded image, no mip chain, named after the file.
//   Sprite     <path>.png: a sprite over the whole texture of the same path (pivot centre,
//              100 pixels per unit); the texture is loaded and cached as a Texture2D too.
//   Material   <path>.json: {"shader": "BrowSalon/Skin", "colors": {"_Color": "#RRGGBBAA" or
//              [r, g, b, a]}, "floats": {"_DetailAlpha": 1}, "textures": {"_MainTex":
//              "faces/skin"}, "renderQueue": 2000}; every key but "shader" is optional.
// A malformed file is logged with its path and what is wrong and loads as nothing.
#pragma once

namespace platform {

// Registers the loaders above (again is harmless). GraphicsDevice::Start calls it; a run
// without a context that loads render assets calls it itself.
void RegisterRenderResources();

}  // namespace platform
