/*
 * Keeps vertex arrays, triangle lists, blend shapes and bounds in memory and copies what drawing
 * needs into GL buffers only when a draw asks for it. Changes to drawn data go through MarkDirty;
 * the next BindForDrawing or HoldForDrawing then runs Upload, which checks the arrays with
 * Validate and rewrites the buffers. Changed triangles are tracked apart from changed vertices, so
 * a mesh that only moves does not resend its indices. Lengths and indices are checked against the
 * current positions, so set the positions first. Moving vertices does not update the bounds: call
 * RecalculateBounds or SetBounds afterwards.
 */
#include "platform/render/mesh.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/render/graphics_device.h"

namespace platform {

Bounds Bounds::Transformed(const Matrix4x4& m) const {
  const Vector3 c = Vector3(m * Vector4(center, 1.0f));
  Vector3 e{0, 0, 0};
  // Each matrix column is the image of one axis; summing their absolute values scaled by the
  // extents gives the axis-aligned box around the turned box. A quarter turn about z takes extents
  // (2, 1, 0) to (0, 2, 0) + (1, 0, 0) = (1, 2, 0).
  for (int axis = 0; axis < 3; ++axis) e += glm::abs(Vector3(m[axis])) * extents[axis];
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

Mesh::Mesh(std::string name) : Object(std::move(name)) {
  // There is always at least one sub-mesh, so SetTriangles works with its default sub-mesh 0 on a
  // new mesh.
  subMeshes_.resize(1);
}

// The buffers, dirty flags and version are left at their initial values, so the copy makes buffers
// of its own at its first draw and counts versions from 0.
Mesh::Mesh(const Mesh& other)
    : Object(other),
      vertices_(other.vertices_),
      normals_(other.normals_),
      tangents_(other.tangents_),
      uv_(other.uv_),
      colors_(other.colors_),
      boneWeights_(other.boneWeights_),
      bindposes_(other.bindposes_),
      subMeshes_(other.subMeshes_),
      blendShapes_(other.blendShapes_),
      bounds_(other.bounds_) {}

Mesh::~Mesh() {
  ReleaseGl();
}

void Mesh::ReleaseGl() {
  gpu_.reset();  // deleted here unless a recorded draw still holds them
}

Mesh::GpuBuffers::~GpuBuffers() {
  if (unsigned v = vao_.Current()) glDeleteVertexArrays(1, &v);
  if (unsigned v = vbo_.Current()) glDeleteBuffers(1, &v);
  if (unsigned v = ibo_.Current()) glDeleteBuffers(1, &v);
}

bool Mesh::GpuBuffers::Bind() {
  if (vao_.Current() == 0) return false;
  glBindVertexArray(vao_.Current());
  // Values of absent attributes are context state, not vertex-array state: set them per draw.
  static const Vector4 kFallback[5] = {
      {0, 0, 0, 1}, {0, 0, -1, 0}, {1, 0, 0, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}};
  // Starts at 1 because location 0 holds the positions, which get no constant here. With only
  // tangents and colours absent, missing_ is binary 10100 and locations 2 and 4 are set.
  for (unsigned location = 1; location < 5; ++location) {
    if (missing_ & (1u << location)) {
      const Vector4& f = kFallback[location];
      glVertexAttrib4f(location, f.x, f.y, f.z, f.w);
    }
  }
  return true;
}

std::shared_ptr<Mesh::GpuBuffers> Mesh::HoldForDrawing() {
  // Not bound here: a recorded draw binds its buffers when it is issued.
  if (!Upload()) return nullptr;
  // The returned pointer raises the use count above one, which is how Upload knows it must not
  // write into these buffers.
  return gpu_;
}

// An empty array passes, which is how a caller removes an optional attribute. Callers test this
// before moving the new data in, so a refused array leaves the old one in place.
bool Mesh::CheckLength(const char* what, size_t length) {
  if (length == 0 || length == vertices_.size()) return true;
  Log::Error("Mesh [" + Name() + "]: " + std::to_string(length) + " " + what + " for " +
             std::to_string(vertices_.size()) + " vertices");
  return false;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  MarkDirty();
}

void Mesh::CopyVertices(std::span<const Vector3> vertices) {
  // Assigning reuses the storage already there. The span must not view this mesh's own vertices,
  // since a vector cannot be assigned from its own elements.
  vertices_.assign(vertices.begin(), vertices.end());
  MarkDirty();
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
  if (!CheckLength("normals", normals.size())) return false;
  normals_ = std::move(normals);
  MarkDirty();
  return true;
}

bool Mesh::SetTangents(std::vector<Vector4> tangents) {
  if (!CheckLength("tangents", tangents.size())) return false;
  tangents_ = std::move(tangents);
  MarkDirty();
  return true;
}

bool Mesh::SetUv(std::vector<Vector2> uv) {
  if (!CheckLength("uvs", uv.size())) return false;
  uv_ = std::move(uv);
  MarkDirty();
  return true;
}

bool Mesh::SetColors32(std::vector<Color32> colors) {
  if (!CheckLength("colours", colors.size())) return false;
  colors_ = std::move(colors);
  MarkDirty();
  return true;
}

bool Mesh::SetColors(std::span<const Color> colors) {
  std::vector<Color32> bytes;
  bytes.reserve(colors.size());
  // Converts to the byte colours the mesh stores, then leaves the length check and the dirty mark
  // to SetColors32.
  for (const Color& c : colors) bytes.emplace_back(c);
  return SetColors32(std::move(bytes));
}

bool Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
  if (!CheckLength("bone weights", weights.size())) return false;
  boneWeights_ = std::move(weights);
  // Bone weights are not part of the vertex buffer, so only the version rises and no upload is
  // caused.
  ++version_;
  return true;
}

void Mesh::SetSubMeshCount(int count) {
  // Zero or a negative count becomes 1, which keeps the rule that a mesh has a sub-mesh 0.
  const size_t wanted = static_cast<size_t>(count < 1 ? 1 : count);
  if (wanted != subMeshes_.size()) indicesDirty_ = true;
  subMeshes_.resize(wanted);
  MarkDirty();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  // Static, so that the reference returned for a bad index stays valid after the call.
  static const std::vector<int> none;
  if (subMesh < 0 || subMesh >= SubMeshCount()) {
    Log::Error("Mesh [" + Name() + "]: sub-mesh " + std::to_string(subMesh) + " of " +
               std::to_string(SubMeshCount()));
    return none;
  }
  return subMeshes_[subMesh];
}

std::vector<int> Mesh::Triangles() const {
  std::vector<int> all;
  for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

// All checks come before the first change, so a refused list leaves the sub-mesh as it was.
// Indices are tested against the vertices present now; a later change of the positions is caught
// by Validate instead.
bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
  if (subMesh < 0 || subMesh >= SubMeshCount()) {
    Log::Error("Mesh [" + Name() + "]: SetTriangles for sub-mesh " + std::to_string(subMesh) +
               " of " + std::to_string(SubMeshCount()));
    return false;
  }
  if (triangles.size() % 3 != 0) {
    Log::Error("Mesh [" + Name() + "]: " + std::to_string(triangles.size()) +
               " triangle indices is not a multiple of 3");
    return false;
  }
  for (int index : triangles) {
    if (index < 0 || index >= VertexCount()) {
      Log::Error("Mesh [" + Name() + "]: triangle index " + std::to_string(index) +
                 " outside its " + std::to_string(VertexCount()) + " vertices");
      return false;
    }
  }
  // Must be compared before the move below replaces the old list. Setting an equal list keeps the
  // index buffer, though MarkDirty still has the vertices sent again.
  if (subMeshes_[subMesh] != triangles) indicesDirty_ = true;
  subMeshes_[subMesh] = std::move(triangles);
  MarkDirty();
  return true;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from the first vertex rather than zero keeps the origin out of the box: a single
  // vertex at (5, 5, 5) gives a box of no size there.
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  // Sums are kept per vertex index, so two vertices at one position, as along a uv seam, keep
  // separate normals and a hard edge.
  std::vector<Vector3> normals(vertices_.size(), Vector3(0));
  for (const auto& tris : subMeshes_) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      const Vector3& a = vertices_[tris[i]];
      const Vector3& b = vertices_[tris[i + 1]];
      const Vector3& c = vertices_[tris[i + 2]];
      // Front faces wind clockwise as seen by the viewer; (b - a) x (c - a) then points toward
      // the viewer in our left-handed world. Unnormalized, so larger faces weigh more.
      Vector3 n = glm::cross(b - a, c - a);
      normals[tris[i]] += n;
      normals[tris[i + 1]] += n;
      normals[tris[i + 2]] += n;
    }
  }
  for (Vector3& n : normals) {
    float length = glm::length(n);
    // A vertex used by no triangle, or only by triangles without area, has a sum near zero; it
    // gets a zero normal instead of a division by zero.
    n = length > 1e-12f ? n / length : Vector3(0, 0, 0);
  }
  normals_ = std::move(normals);
  MarkDirty();
}

// Solves each triangle for the directions in which u and v grow, sums them per vertex, then makes
// each sum perpendicular to the normal. The normals must be up to date, so call RecalculateNormals
// first if the shape changed.
void Mesh::RecalculateTangents() {
  if (uv_.size() != vertices_.size() || normals_.size() != vertices_.size()) {
    Log::Error("Mesh [" + Name() + "]: RecalculateTangents needs uvs and normals for every vertex");
    return;
  }
  std::vector<Vector3> tan(vertices_.size(), Vector3(0)), bitan(vertices_.size(), Vector3(0));
  for (const auto& tris : subMeshes_) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      const int i0 = tris[i], i1 = tris[i + 1], i2 = tris[i + 2];
      const Vector3 e1 = vertices_[i1] - vertices_[i0], e2 = vertices_[i2] - vertices_[i0];
      const Vector2 d1 = uv_[i1] - uv_[i0], d2 = uv_[i2] - uv_[i0];
      // Twice the signed uv area of the triangle. Edges (2, 0, 0) and (0, 2, 0) with uv steps (1,
      // 0) and (0, 1) give det 1, t = (2, 0, 0) and b = (0, 2, 0).
      const float det = d1.x * d2.y - d2.x * d1.y;
      // A triangle whose uvs fall on a line or point has no such directions, and dividing by its
      // det would blow up; its vertices rely on their other triangles or the fallback below.
      if (std::fabs(det) < 1e-20f) continue;
      const float r = 1.0f / det;
      const Vector3 t = (e1 * d2.y - e2 * d1.y) * r;
      const Vector3 b = (e2 * d1.x - e1 * d2.x) * r;
      for (int k : {i0, i1, i2}) {
        tan[k] += t;
        bitan[k] += b;
      }
    }
  }
  std::vector<Vector4> tangents(vertices_.size());
  for (size_t i = 0; i < vertices_.size(); ++i) {
    const Vector3& n = normals_[i];
    // Removes the part of the tangent that lies along the normal.
    Vector3 t = tan[i] - n * glm::dot(n, tan[i]);
    float length = glm::length(t);
    if (length < 1e-12f) {
      // No uv gradient: any direction perpendicular to the normal.
      t = std::fabs(n.x) < 0.9f ? glm::cross(n, Vector3(1, 0, 0)) : glm::cross(n, Vector3(0, 1, 0));
      length = glm::length(t);
      // Reached when the normal itself is zero, since any cross product with it is zero too.
      if (length < 1e-12f) t = Vector3(1, 0, 0), length = 1;
    }
    t /= length;
    // The sign tells whether cross(n, t) agrees with the summed v direction. For n = (0, 0, -1), t
    // = (1, 0, 0) and b = (0, 2, 0) the cross product is (0, -1, 0), the dot product -2, so w is
    // -1; mirrored uvs flip it.
    const float w = glm::dot(glm::cross(n, t), bitan[i]) < 0.0f ? -1.0f : 1.0f;
    tangents[i] = Vector4(t, w);
  }
  tangents_ = std::move(tangents);
  MarkDirty();
}

bool Mesh::AddBlendShapeFrame(const std::string& name, float frameWeight,
                              std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals,
                              std::vector<Vector3> deltaTangents) {
  const size_t n = vertices_.size();
  auto bad = [&](const char* what, size_t length) {
    if (length == 0 || length == n) return false;
    Log::Error("Mesh [" + Name() + "]: blend shape [" + name + "] has " + std::to_string(length) +
               " " + what + " for " + std::to_string(n) + " vertices");
    return true;
  };
  // Unlike the normal and tangent deltas, the vertex deltas may not be left out: their count must
  // equal the vertex count.
  if (deltaVertices.size() != n) {
    Log::Error("Mesh [" + Name() + "]: blend shape [" + name + "] has " +
               std::to_string(deltaVertices.size()) + " delta vertices for " + std::to_string(n) +
               " vertices");
    return false;
  }
  if (bad("delta normals", deltaNormals.size()) || bad("delta tangents", deltaTangents.size())) {
    return false;
  }
  int index = GetBlendShapeIndex(name);
  if (index < 0) {
    blendShapes_.push_back({name, {}});
    index = BlendShapeCount() - 1;
  }
  auto& frames = blendShapes_[index].frames;
  // Keeps the weights strictly ascending: after frames at 50 and 100, another at 100 is refused. A
  // shape just added has no frames and passes, so a refusal never leaves an empty shape behind.
  if (!frames.empty() && frameWeight <= frames.back().weight) {
    Log::Error("Mesh [" + Name() + "]: blend shape [" + name + "] frame weight " +
               std::to_string(frameWeight) + " is not above the previous frame's");
    return false;
  }
  frames.push_back(
      {frameWeight, std::move(deltaVertices), std::move(deltaNormals), std::move(deltaTangents)});
  ++version_;
  return true;
}

// The pointer leads into the mesh's own list, so do not keep it across adding or clearing blend
// shapes.
const BlendShape* Mesh::GetBlendShape(int index) const {
  if (index < 0 || index >= BlendShapeCount()) return nullptr;
  return &blendShapes_[index];
}

std::string Mesh::GetBlendShapeName(int index) const {
  const BlendShape* shape = GetBlendShape(index);
  return shape ? shape->name : std::string();
}

int Mesh::GetBlendShapeIndex(const std::string& name) const {
  for (int i = 0; i < BlendShapeCount(); ++i) {
    if (blendShapes_[i].name == name) return i;
  }
  return -1;
}

int Mesh::GetBlendShapeFrameCount(int index) const {
  const BlendShape* shape = GetBlendShape(index);
  return shape ? static_cast<int>(shape->frames.size()) : 0;
}

bool Mesh::GetBlendShapeFrameVertices(int index, int frame, std::vector<Vector3>& dv,
                                      std::vector<Vector3>& dn, std::vector<Vector3>& dt) const {
  const BlendShape* shape = GetBlendShape(index);
  if (shape == nullptr || frame < 0 || frame >= static_cast<int>(shape->frames.size())) {
    Log::Error("Mesh [" + Name() + "]: no blend shape frame " + std::to_string(index) + "/" +
               std::to_string(frame));
    return false;
  }
  const BlendShapeFrame& f = shape->frames[frame];
  const size_t n = vertices_.size();
  dv = f.deltaVertices;
  dn = f.deltaNormals.empty() ? std::vector<Vector3>(n, Vector3(0)) : f.deltaNormals;
  dt = f.deltaTangents.empty() ? std::vector<Vector3>(n, Vector3(0)) : f.deltaTangents;
  // The vertex count may have changed since the frame was added. The outputs are cut or padded
  // with zeros to the present count: 4 stored deltas on a mesh of 6 vertices come back with two
  // zeros at the end.
  dv.resize(n, Vector3(0));
  dn.resize(n, Vector3(0));
  dt.resize(n, Vector3(0));
  return true;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  uv_.clear();
  colors_.clear();
  boneWeights_.clear();
  // Tested before the lists are reset, so clearing a mesh that had no triangles does not cause an
  // index upload.
  if (subMeshes_.size() != 1 || !subMeshes_[0].empty()) indicesDirty_ = true;
  subMeshes_.assign(1, {});
  blendShapes_.clear();
  bounds_ = Bounds();
  MarkDirty();
}

// Repeats the setters' checks because SetVertices can change the count after the other arrays were
// accepted. It covers the data Upload sends and returns the first problem found.
std::string Mesh::Validate() const {
  const size_t n = vertices_.size();
  auto check = [n](const char* what, size_t length) -> std::string {
    if (length == 0 || length == n) return {};
    return std::to_string(length) + " " + what + " for " + std::to_string(n) + " vertices";
  };
  for (std::string problem :
       {check("normals", normals_.size()), check("tangents", tangents_.size()),
        check("uvs", uv_.size()), check("colours", colors_.size())}) {
    if (!problem.empty()) return problem;
  }
  for (const auto& tris : subMeshes_) {
    for (int index : tris) {
      if (index < 0 || static_cast<size_t>(index) >= n) {
        return "triangle index " + std::to_string(index) + " outside its " + std::to_string(n) +
               " vertices";
      }
    }
  }
  return {};
}

// The start comes from the last index upload and the count from the current list, so call this
// after BindForDrawing or HoldForDrawing has succeeded, when the two agree. A sub-mesh not yet
// uploaded gives an empty range.
void Mesh::SubMeshRange(int subMesh, int& first, int& count) const {
  first = 0;
  count = 0;
  if (subMesh < 0 || subMesh >= static_cast<int>(subMeshFirst_.size())) return;
  first = subMeshFirst_[subMesh];
  count = static_cast<int>(subMeshes_[subMesh].size());
}

bool Mesh::BindForDrawing() {
  // The order matters: gpu_ can be null until Upload has succeeded.
  return Upload() && gpu_->Bind();
}

bool Mesh::Upload() {
  if (!GraphicsDevice::IsStarted()) return false;
  // No live vertex array means a first draw or a lost context, so everything is sent even if the
  // data did not change.
  if (!gpu_ || gpu_->vao_.Current() == 0) gpuDirty_ = true;
  if (gpuDirty_) {
    std::string problem = Validate();
    if (!problem.empty()) {
      if (!reported_) Log::Error("Mesh [" + Name() + "]: not drawn: " + problem);
      // Silences the error until MarkDirty resets it. gpuDirty_ stays set, so each later draw
      // validates again and is refused until the data is put right.
      reported_ = true;
      return false;
    }
    // Buffers a recorded draw still holds stay as they are: the change goes into new ones.
    if (gpu_ && gpu_.use_count() > 1) gpu_.reset();
    if (!gpu_ || gpu_->vao_.Current() == 0) {
      gpu_ = std::make_shared<GpuBuffers>();
      unsigned v[2];
      glGenVertexArrays(1, v);
      gpu_->vao_.Set(v[0]);
      glGenBuffers(2, v);
      gpu_->vbo_.Set(v[0]);
      gpu_->ibo_.Set(v[1]);
      // A new index buffer is empty and must be filled even when the triangles are unchanged.
      indicesDirty_ = true;
    }
    GpuBuffers& gpu = *gpu_;
    // Bound first because the attribute settings and the index buffer binding made below are
    // recorded in the bound vertex array.
    glBindVertexArray(gpu.vao_.Current());
    const size_t n = vertices_.size();
    const size_t posBytes = n * sizeof(Vector3);
    const size_t nrmBytes = normals_.size() * sizeof(Vector3);
    const size_t tanBytes = tangents_.size() * sizeof(Vector4);
    const size_t uvBytes = uv_.size() * sizeof(Vector2);
    const size_t colBytes = colors_.size() * sizeof(Color32);
    const size_t total = posBytes + nrmBytes + tanBytes + uvBytes + colBytes;
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo_.Current());
    // Reserves one buffer for all arrays, laid end to end, and at least 4 bytes for an empty mesh.
    // Four vertices with positions, uvs and colours take 48 + 32 + 16 = 96 bytes, with uvs at
    // offset 48 and colours at 80.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total > 0 ? total : 4), nullptr,
                 GL_DYNAMIC_DRAW);
    size_t offset = 0;
    auto attribute = [&](GLuint location, const void* data, size_t bytes, GLint size, GLenum type,
                         GLboolean normalized, Vector4 fallback) {
      (void)fallback;
      // An absent array takes no space and leaves the offset alone; its bit in missing_ tells Bind
      // to supply a constant value.
      if (bytes == 0) {
        glDisableVertexAttribArray(location);
        gpu.missing_ |= 1u << location;
        return;
      }
      gpu.missing_ &= ~(1u << location);
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                      static_cast<GLsizeiptr>(bytes), data);
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, size, type, normalized, 0,
                            reinterpret_cast<const void*>(offset));
      offset += bytes;
    };
    attribute(0, vertices_.data(), posBytes, 3, GL_FLOAT, GL_FALSE, {0, 0, 0, 1});
    attribute(1, normals_.data(), nrmBytes, 3, GL_FLOAT, GL_FALSE, {0, 0, -1, 0});
    attribute(2, tangents_.data(), tanBytes, 4, GL_FLOAT, GL_FALSE, {1, 0, 0, 1});
    attribute(3, uv_.data(), uvBytes, 2, GL_FLOAT, GL_FALSE, {0, 0, 0, 0});
    // Normalized, so a colour byte of 255 reaches the shader as 1.0.
    attribute(4, colors_.data(), colBytes, 4, GL_UNSIGNED_BYTE, GL_TRUE, {1, 1, 1, 1});
    // Vertices moved over the same triangles (a re-baked pose) leave the index buffer, which
    // the vertex array still names, as it is.
    if (indicesDirty_) {
      std::vector<uint32_t> indices;
      subMeshFirst_.clear();
      for (const auto& tris : subMeshes_) {
        // Records where each sub-mesh starts before its indices are added: lists of 6 and 3
        // indices start at 0 and 6.
        subMeshFirst_.push_back(static_cast<int>(indices.size()));
        indices.insert(indices.end(), tris.begin(), tris.end());
      }
      // This binding is stored in the vertex array, so draws find the indices without binding them
      // again.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo_.Current());
      glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(indices.empty() ? 4 : indices.size() * 4),
                   indices.empty() ? nullptr : indices.data(), GL_DYNAMIC_DRAW);
      indicesDirty_ = false;
    }
    gpuDirty_ = false;
    GraphicsDevice::CheckErrors(("uploading mesh [" + Name() + "]").c_str());
  }
  return true;
}

}  // namespace platform
