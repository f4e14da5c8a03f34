/*
 * Sets up a vertex array and an empty buffer for interleaved ColourVertex data; the caller fills
 * the buffer later.
 */
#include "engine/device/ColourVertex.h"

#include <cstddef>

#include "engine/device/Gl.h"

namespace engine {

void MakeColourVertexArray(unsigned& vao, unsigned& buffer) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &buffer);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glEnableVertexAttribArray(0);
  // The attribute pointer records whichever buffer is bound to GL_ARRAY_BUFFER at this call, so
  // the buffer has to be bound first.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColourVertex),
                        reinterpret_cast<const void*>(offsetof(ColourVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColourVertex),
                        reinterpret_cast<const void*>(offsetof(ColourVertex, colour)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ColourVertex),
                        reinterpret_cast<const void*>(offsetof(ColourVertex, uv)));
  glBindVertexArray(0);
}

}  // namespace engine
