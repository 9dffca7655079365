// The customer's head: a stylised face as one skinned body mesh (sub-mesh 0 skin, sub-mesh 1 the
// eyes) with the blend shapes "EyesClosed", "Pain", "Angry" and "Happy", plus the queries the other
// generators use to sit things on the skin.
//
// Head-local space: the face looks along +z, +y is up, one unit is one metre, the origin is the
// centre of the head. The head object is turned by yaw 180 in the scene, so head-local -x is
// world +x (the right of the screen). Texture coordinates: u grows toward head-local -x (screen
// right), v upward; the face front fills the middle of the square, the brows sit around
// v 0.52..0.6 and u 0.12..0.42 (worked brow: u 0.58..0.88), far from the edges.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/content/mesh_builder.h"

namespace platform {
class Mesh;
class Texture2D;
}  // namespace platform

namespace game::content {

// Where the face's parts sit, in head-local metres (x given for the head's left side, +x).
struct FaceLayout {
  static constexpr float kEyeX = 0.031f, kEyeY = -0.010f, kEyeRadius = 0.0138f;
  // The open eye's opening: half its width, and its upper and lower lids' heights at the middle.
  static constexpr float kEyeHalfWidth = 0.0131f, kEyeTop = 0.0076f, kEyeBottom = -0.0051f;
  static constexpr float kMouthY = -0.0672f;
  // The brow arc runs from x 0.012 (inner end) to 0.062 (outer end) around this height.
  static constexpr float kBrowInnerX = 0.012f, kBrowOuterX = 0.062f, kBrowY = 0.01f;
};

// Texture coordinate of a head-local direction given as azimuth (radians, 0 = +z, positive
// toward +x) and elevation (radians, positive up).
Vector2 HeadUvOfAngles(float azimuth, float elevation);
// The inverse, for painting textures in the head's layout.
void HeadAnglesOfUv(Vector2 uv, float& azimuth, float& elevation);
// The skin surface of the neutral face (no expression), in head-local space, for a direction.
Vector3 HeadSurfacePoint(float azimuth, float elevation);

// The body mesh: skin grid, neck and eyeballs, smooth normals, with its four blend shapes.
std::unique_ptr<platform::Mesh> BuildHeadMesh();

// Ray queries against a mesh's front-facing triangles along -z (from the viewer toward the
// face), bucketed on a grid over x and y; used to sit strands, cream and guide lines on the skin.
class FaceSurface {
 public:
  struct Hit {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
  };
  explicit FaceSurface(const platform::Mesh& mesh, int subMesh = 0);
  // The nearest surface point with this x and y seen from +z; nullopt off the face.
  std::optional<Hit> At(float x, float y) const;

 private:
  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uvs_;
  std::vector<int> triangles_;
  std::vector<std::vector<int>> cells_;
  float minX_ = -0.1f, minY_ = -0.14f, cell_ = 0.004f;
  int columns_ = 50, rows_ = 70;
};

// The skin texture in relative colours (the skin material's _Color carries the tone): soft
// noise, warm cheeks, lips, rosier lids and lash lines (along the open upper lid and where the
// closed lids meet). 512 x 512.
std::unique_ptr<platform::Texture2D> BuildSkinTexture(uint32_t seed);
// The make-up layer shown at the reveal ("_MainTex2"): blush, lip tint, soft eye shadow.
std::unique_ptr<platform::Texture2D> BuildMakeUpTexture();
// The eyes' texture: sclera, iris of `iris` colour, pupil and a catchlight. 256 x 256.
std::unique_ptr<platform::Texture2D> BuildEyeTexture(const Color& iris);

}  // namespace game::content
