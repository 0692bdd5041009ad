/*
 * Collects vertices and indices on the CPU, copies them to GL in one upload and draws index ranges
 * from it. Callers fill the public arrays directly or through AddQuad, call Upload, then Draw for
 * each range; Clear empties the arrays but leaves the GL buffers as they were.
 */
#include "engine/gfx/gl/gl_stream_buffer.h"

#include <cstddef>

#include "engine/gfx/gl/gl_program.h"

namespace engine {

GlStreamBuffer::GlStreamBuffer(const GlApi& gl, GlStateCache& state) : gl_(gl), state_(state) {
  gl_.GenVertexArrays(1, &vertexArray_);
  gl_.GenBuffers(1, &vertexBuffer_);
  gl_.GenBuffers(1, &indexBuffer_);
  // The vertex array must be bound first, because it records the index buffer and the attribute
  // pointers set below.
  state_.BindVertexArray(vertexArray_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(GlStreamVertex));
  gl_.EnableVertexAttribArray(GlAttribute::kPosition);
  gl_.VertexAttribPointer(GlAttribute::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlStreamVertex, x)));
  gl_.EnableVertexAttribArray(GlAttribute::kUV);
  gl_.VertexAttribPointer(GlAttribute::kUV, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlStreamVertex, u)));
  gl_.EnableVertexAttribArray(GlAttribute::kColor);
  // Normalised bytes reach the shader as 0 to 1, so 255 becomes 1.0.
  gl_.VertexAttribPointer(GlAttribute::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GlStreamVertex, color)));
}

GlStreamBuffer::~GlStreamBuffer() {
  gl_.DeleteVertexArrays(1, &vertexArray_);
  gl_.DeleteBuffers(1, &vertexBuffer_);
  gl_.DeleteBuffers(1, &indexBuffer_);
}

void GlStreamBuffer::AddQuad(const GlStreamVertex& a, const GlStreamVertex& b, const GlStreamVertex& c,
                             const GlStreamVertex& d) {
  const auto start = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  // Indices count from the vertices already stored: with 4 present, the quad gets 4, 5, 6 and 6,
  // 7, 4.
  indices.insert(indices.end(), {start, start + 1, start + 2, start + 2, start + 3, start});
}

void GlStreamBuffer::Upload() {
  state_.BindVertexArray(vertexArray_);
  // With nothing to send, the previous contents of the GL buffers stay.
  if (vertices.empty() || indices.empty()) return;
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlStreamVertex)), vertices.data(),
                 GL_STREAM_DRAW);
  // The index buffer needs no bind here, since binding the vertex array brought it back.
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
}

void GlStreamBuffer::Draw(std::size_t firstIndex, std::size_t indexCount) {
  if (indexCount == 0) return;
  state_.BindVertexArray(vertexArray_);
  // GL takes a byte offset here, so firstIndex 6 becomes 24.
  gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(firstIndex * sizeof(std::uint32_t)));
}

}  // namespace engine
