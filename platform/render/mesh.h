// Meshes: vertex arrays, triangles in sub-meshes, bounds, blend shapes and bone weights.
//
// Every per-vertex array is either empty or as long as the positions. Setters refuse, with an
// error naming the mesh, an array of another length or a triangle index outside the vertices;
// changing the positions' count leaves other arrays to be set again, and a mesh whose arrays
// disagree is not drawn (Validate says why). Copying a mesh copies all data, not GL buffers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/rotation.h"
#include "platform/render/bounds.h"
#include "platform/render/gl_name.h"

namespace platform {

struct BoneWeight {
  std::array<int, 4> boneIndex{0, 0, 0, 0};
  std::array<float, 4> weight{0, 0, 0, 0};
};

struct BlendShapeFrame {
  float weight = 100.0f;  // the shape weight (0..100) at which these deltas apply in full
  std::vector<Vector3> deltaVertices, deltaNormals, deltaTangents;
};

struct BlendShape {
  std::string name;
  std::vector<BlendShapeFrame> frames;  // ascending weights
};

class Mesh : public Object {
 public:
  explicit Mesh(std::string name = "Mesh");
  Mesh(const Mesh& other);
  ~Mesh() override;

  int VertexCount() const { return static_cast<int>(vertices_.size()); }

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  const std::vector<Vector4>& Tangents() const { return tangents_; }
  const std::vector<Vector2>& Uv() const { return uv_; }
  const std::vector<Color32>& Colors32() const { return colors_; }
  const std::vector<BoneWeight>& BoneWeights() const { return boneWeights_; }
  const std::vector<Matrix4x4>& Bindposes() const { return bindposes_; }

  void SetVertices(std::vector<Vector3> vertices);
  // SetVertices by copying into the mesh's own array, which allocates nothing while the count
  // stays the same (a mesh re-posed again and again).
  void CopyVertices(std::span<const Vector3> vertices);
  bool SetNormals(std::vector<Vector3> normals);
  bool SetTangents(std::vector<Vector4> tangents);
  bool SetUv(std::vector<Vector2> uv);
  bool SetColors32(std::vector<Color32> colors);
  bool SetColors(std::span<const Color> colors);
  bool SetBoneWeights(std::vector<BoneWeight> weights);
  void SetBindposes(std::vector<Matrix4x4> bindposes) {
    bindposes_ = std::move(bindposes);
    ++version_;
  }

  // Sub-meshes. Setting the count keeps the first sub-meshes and adds empty ones.
  int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void SetSubMeshCount(int count);
  const std::vector<int>& GetTriangles(int subMesh) const;
  // All sub-meshes' triangles, in order.
  std::vector<int> Triangles() const;
  // Refuses (error naming the mesh) a count that is not a multiple of 3, an index outside the
  // vertices or a sub-mesh outside the count.
  bool SetTriangles(std::vector<int> triangles, int subMesh = 0);

  const Bounds& GetBounds() const { return bounds_; }
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
  void RecalculateBounds();
  // Area-weighted smooth normals from the triangles.
  void RecalculateNormals();
  // Per-vertex tangents from positions, normals and uv (w = handedness, ±1); needs uv.
  void RecalculateTangents();

  // Blend shapes.
  int BlendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  // Adds a frame to the shape `name` (made if new). Each delta array must be empty or as long as
  // the positions; frames must come in ascending weight. False with an error otherwise.
  bool AddBlendShapeFrame(const std::string& name, float frameWeight,
                          std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals,
                          std::vector<Vector3> deltaTangents);
  const BlendShape* GetBlendShape(int index) const;
  std::string GetBlendShapeName(int index) const;
  int GetBlendShapeIndex(const std::string& name) const;  // -1 if absent
  int GetBlendShapeFrameCount(int index) const;
  // Copies frame `frame` of shape `index` into the outputs (zeros for arrays the frame lacks).
  bool GetBlendShapeFrameVertices(int index, int frame, std::vector<Vector3>& deltaVertices,
                                  std::vector<Vector3>& deltaNormals,
                                  std::vector<Vector3>& deltaTangents) const;
  void ClearBlendShapes() {
    blendShapes_.clear();
    ++version_;
  }

  void Clear();

  // Empty when the mesh can be drawn; else what is wrong ("3 normals for 4 vertices").
  std::string Validate() const;

  // Counts changes to the vertex data and triangles, for renderers that cache derived data.
  uint64_t Version() const { return version_; }

  // GL side, for the renderer: uploads if changed and binds the vertex array. False (after an
  // error naming the mesh, once per change) when the mesh cannot be drawn.
  bool BindForDrawing();
  // The GL buffers a mesh draws from: its vertex array, vertex and index buffers.
  class GpuBuffers {
   public:
    ~GpuBuffers();
    // Binds the vertex array and sets the values of the attributes the mesh has no array for.
    // False when the buffers belong to a context that has gone.
    bool Bind();

   private:
    friend class Mesh;
    GlName vao_, vbo_, ibo_;
    unsigned missing_ = 0;  // bit per vertex attribute location the mesh has no array for
  };
  // Uploads if changed, as BindForDrawing does, and returns the buffers without binding them,
  // kept as they are for as long as the result is held: a change of the mesh meanwhile uploads
  // into new buffers. For a draw recorded now and issued later (it binds them then). Null when
  // the mesh cannot be drawn.
  std::shared_ptr<GpuBuffers> HoldForDrawing();
  // Offset (in indices) and count of a sub-mesh in the bound index buffer.
  void SubMeshRange(int subMesh, int& first, int& count) const;

 private:
  void MarkDirty() {
    gpuDirty_ = true;
    reported_ = false;
    ++version_;
  }
  bool CheckLength(const char* what, size_t length);
  // Makes the GL buffers or sends the changed data into them (binding the vertex array while
  // it does); false, logged once per change, when the mesh cannot be drawn.
  bool Upload();
  void ReleaseGl();

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Vector2> uv_;
  std::vector<Color32> colors_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  std::vector<std::vector<int>> subMeshes_;
  std::vector<BlendShape> blendShapes_;
  Bounds bounds_;

  std::shared_ptr<GpuBuffers> gpu_;
  bool gpuDirty_ = true;
  bool indicesDirty_ = true;  // the index buffer needs uploading (triangles changed)
  bool reported_ = false;
  uint64_t version_ = 0;
  std::vector<int> subMeshFirst_;
};

}  // namespace platform
