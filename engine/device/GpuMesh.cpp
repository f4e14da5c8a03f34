/*
 * Packs a mesh's separate arrays into one interleaved vertex buffer and draws it instanced. Upload
 * fixes attributes 0 to 4 for the vertices and prepares 5 to 10 for the instances, whose pointers
 * DrawInstanced sets. The vertex array remembers those pointers, so the instance buffer and first
 * instance last used are cached to skip setting them again.
 */
#include "engine/device/GpuMesh.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/mesh/Mesh.h"

namespace engine {
namespace {

// The layout of the vertex buffer; the component counts given to Attribute in Upload must match
// these types.
struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec4 colour;
  Vec3 shapePosition;
  Vec3 shapeNormal;
};

void Attribute(GLuint index, int components, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

}  // namespace

// The result holds spans and owns nothing, so use it while the mesh's arrays stay alive and
// unchanged.
MeshSource MeshSource::Of(const Mesh& mesh) {
  MeshSource source;
  source.positions = mesh.Positions();
  source.normals = mesh.Normals();
  source.colours = mesh.Colours();
  source.indices = mesh.Indices();
  if (mesh.ShapeCount() > 0) {
    source.shapePositions = mesh.Shape(0).positionDeltas;
    source.shapeNormals = mesh.Shape(0).normalDeltas;
  }
  return source;
}

GpuMesh::~GpuMesh() {
  Release();
}

GpuMesh::GpuMesh(GpuMesh&& other) noexcept {
  *this = std::move(other);
}

// Releases its own GL objects first, so the swap leaves the other mesh empty. Without the self
// check, a move onto itself would delete the buffers it should keep.
GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
  if (this != &other) {
    Release();
    std::swap(vao_, other.vao_);
    std::swap(vertexBuffer_, other.vertexBuffer_);
    std::swap(indexBuffer_, other.indexBuffer_);
    std::swap(indexCount_, other.indexCount_);
    boundInstances_ = 0;
    boundFirst_ = -1;
  }
  return *this;
}

void GpuMesh::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  vao_ = vertexBuffer_ = indexBuffer_ = 0;
  indexCount_ = 0;
}

void GpuMesh::Upload(const MeshSource& source) {
  Release();
  const std::size_t count = source.positions.size();
  std::vector<Vertex> vertices(count);
  for (std::size_t i = 0; i < count; ++i) {
    Vertex& v = vertices[i];
    v.position = source.positions[i];
    v.normal = i < source.normals.size() ? source.normals[i] : Vec3(0, 1, 0);
    v.colour = i < source.colours.size() ? source.colours[i] : Vec4(1.0f);
    v.shapePosition = i < source.shapePositions.size() ? source.shapePositions[i] : Vec3(0.0f);
    v.shapeNormal = i < source.shapeNormals.size() ? source.shapeNormals[i] : Vec3(0.0f);
  }
  // Whole triangles with each index below the vertex count. Otherwise the index data is not
  // uploaded, indexCount_ stays 0 and DrawInstanced returns early.
  bool indicesSound = source.indices.size() % 3 == 0;
  for (std::uint32_t index : source.indices) indicesSound = indicesSound && index < count;

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  Attribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
  Attribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
  Attribute(2, 4, sizeof(Vertex), offsetof(Vertex, colour));
  Attribute(3, 3, sizeof(Vertex), offsetof(Vertex, shapePosition));
  Attribute(4, 3, sizeof(Vertex), offsetof(Vertex, shapeNormal));
  // The vertex array records the index buffer binding, so this must happen while vao_ is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  if (indicesSound) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(source.indices.size() * sizeof(std::uint32_t)),
                 source.indices.data(), GL_STATIC_DRAW);
    indexCount_ = static_cast<int>(source.indices.size());
  }
  // Four matrix columns, the colour and the params advance once per instance instead of once per
  // vertex.
  for (GLuint a = 5; a <= 10; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  boundInstances_ = 0;
  boundFirst_ = -1;
}

void GpuMesh::DrawInstanced(unsigned instanceBuffer, int first, int count) const {
  if (indexCount_ == 0 || count <= 0) return;
  glBindVertexArray(vao_);
  // OpenGL 3.3 has no base instance: point the instance attributes at the first one instead.
  if (boundInstances_ != instanceBuffer || boundFirst_ != first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // With 96-byte instances, first 2 starts at byte 192, and matrix column 3 of that instance is
    // read from byte 240.
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column)
      Attribute(5 + column, 4, sizeof(MeshInstance), base + column * sizeof(Vec4));
    Attribute(9, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, colour));
    Attribute(10, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, params));
    boundInstances_ = instanceBuffer;
    boundFirst_ = first;
  }
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace engine
