/*
 * Draws the UI canvases' meshes as textured triangles in one shared vertex and index buffer.
 * Prepare runs first: it rasterizes pending glyphs, then either keeps the last gathered list or
 * rebuilds it, joining neighbouring meshes with the same texture into runs. Draw then uploads the
 * buffers if they changed and issues one call per run, saving and restoring GL state around it.
 * Runs hold plain pointers to textures, which must stay alive from Prepare to Draw. If the shader
 * fails to build, both methods do nothing.
 */
#include "engine/device/UiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/device/Gl.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Mesh.h"
#include "engine/ui/Texture.h"

namespace engine {
namespace {

// Positions are in the units of uScreen with the origin at the bottom left: x = 200 on a screen
// 800 wide becomes 200 / 800 * 2 - 1 = -0.5.
const char* const kVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
uniform vec2 uUvScale;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv * uUvScale;
  vColour = aColour;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A distance texel holds kEdgeValue on the outline and kValuePerTexel more per texel inside;
// coverage ramps over one screen pixel across the outline, whatever the glyph's size.
const char* const kFragment = R"(in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform int uDistance;
out vec4 oColour;
const float kEdge = EDGE / 255.0;
const float kTexelsPerValue = 255.0 / VALUE_PER_TEXEL;
void main() {
  vec4 texel = texture(uTexture, vUv);
  if (uDistance == 0) {
    oColour = vColour * texel;
    return;
  }
  vec2 texels = vUv * vec2(textureSize(uTexture, 0));
  float texelsPerPixel = max(0.5 * (length(dFdx(texels)) + length(dFdy(texels))), 1e-3);
  float inside = (texel.r - kEdge) * kTexelsPerValue;
  oColour = vec4(vColour.rgb, vColour.a * clamp(inside / texelsPerPixel + 0.5, 0.0, 1.0));
}
)";

// Puts the atlas's constants into the shader text, so the two cannot drift apart. std::to_string
// of a float writes a decimal point, as in 128.000000, which keeps the GLSL division in floats.
// Only the first match is replaced, and a name absent from the source would make replace throw.
std::string FragmentSource() {
  std::string source = kFragment;
  const auto put = [&](std::string_view name, float value) {
    source.replace(source.find(name), name.size(), std::to_string(value));
  };
  put("EDGE", static_cast<float>(ui::GlyphAtlas::kEdgeValue));
  put("VALUE_PER_TEXEL", ui::GlyphAtlas::kValuePerTexel);
  return source;
}

}  // namespace

UiRenderer::UiRenderer() {
  textures_.reserve(64);
  runs_.reserve(64);
  gathered_.reserve(512);
  std::string error;
  const std::string fragment = FragmentSource();
  if (!program_.Build("UI shader", kVertex, fragment.c_str(), error)) {
    Log::Error(error + "; the UI is not drawn");
    return;
  }
  screenUniform_ = program_.Uniform("uScreen");
  uvScaleUniform_ = program_.Uniform("uUvScale");
  distanceUniform_ = program_.Uniform("uDistance");
  program_.Use();
  // A sampler uniform can only be set this way while its program is in use; it stays at unit 0,
  // the unit Draw selects.
  glUniform1i(program_.Uniform("uTexture"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The index buffer binding is stored in the vertex array, so DrawRuns gets it back by binding
  // vao_ alone. The GL_ARRAY_BUFFER binding is not; each attribute pointer records it when set.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ui::Vertex),
                        reinterpret_cast<const void*>(offsetof(ui::Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ui::Vertex),
                        reinterpret_cast<const void*>(offsetof(ui::Vertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE maps colour bytes from 0..255 to 0..1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ui::Vertex),
                        reinterpret_cast<const void*>(offsetof(ui::Vertex, color)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  ready_ = true;
}

UiRenderer::~UiRenderer() {
  for (const GpuTexture& t : textures_) glDeleteTextures(1, &t.name);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

// Returns the GL texture for a UI texture, uploading the texels only when its id is new or its
// version differs from the last upload. The version is compared before a new entry is added, so a
// first upload happens even at version 0.
unsigned UiRenderer::TextureFor(const ui::Texture& texture) {
  GpuTexture* found = nullptr;
  for (GpuTexture& t : textures_)
    if (t.id == texture.id) found = &t;
  if (found && found->version == texture.version) return found->name;
  if (!found) {
    textures_.push_back({texture.id, 0, 0});
    found = &textures_.back();
    glGenTextures(1, &found->name);
  }
  glBindTexture(GL_TEXTURE_2D, found->name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows are tightly packed. With the default alignment of 4, a one-byte format 5 texels wide
  // would be read as 8 bytes per row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool distance = texture.format == ui::TexelFormat::Distance8;
  glTexImage2D(GL_TEXTURE_2D, 0, distance ? GL_R8 : GL_RGBA8, texture.width, texture.height, 0,
               distance ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels());
  found->version = texture.version;
  return found->name;
}

// Rebuilds the merged list in draw order, and records the mesh list and change count that
// StillGathered compares with next time.
void UiRenderer::Gather(const ui::CanvasSystem& canvases) {
  vertices_.clear();
  indices_.clear();
  runs_.clear();
  gathered_.assign(canvases.DrawItems().begin(), canvases.DrawItems().end());
  gatheredChanges_ = ui::Mesh::ChangeCount();
  skippedAny_ = false;
  uploaded_ = false;
  for (const ui::Mesh* mesh : canvases.DrawItems()) {
    const ui::Texture* texture = mesh->GetTexture();
    if (!texture || texture->width <= 0 || texture->height <= 0) {
      skippedAny_ = true;
      continue;
    }
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), mesh->Vertices().begin(), mesh->Vertices().end());
    // Only neighbours are merged, because reordering would change what overlaps what: textures A,
    // A, B, A give three runs.
    if (runs_.empty() || runs_.back().texture != texture)
      runs_.push_back({texture, TextureFor(*texture), static_cast<int>(indices_.size()), 0});
    // Each mesh counts its indices from 0, so they are shifted past the vertices already gathered:
    // after a mesh of 4 vertices, index 0 becomes 4.
    for (std::uint32_t index : mesh->Indices()) indices_.push_back(base + index);
    runs_.back().count += static_cast<int>(mesh->Indices().size());
  }
}

// Tells whether the last gathered list can be drawn again. It relies on the change count moving
// whenever a mesh's content changes. The run textures are read only after the count and the mesh
// list have matched.
bool UiRenderer::StillGathered(const ui::CanvasSystem& canvases) {
  // Meshes skipped for a texture without texels may have one now.
  if (skippedAny_ || ui::Mesh::ChangeCount() != gatheredChanges_) return false;
  const auto items = canvases.DrawItems();
  if (!std::equal(items.begin(), items.end(), gathered_.begin(), gathered_.end())) return false;
  for (Run& run : runs_) {
    if (run.texture->width <= 0 || run.texture->height <= 0) return false;
    run.name = TextureFor(*run.texture);  // its texels may have changed (new glyphs)
  }
  return true;
}

void UiRenderer::Prepare(const ui::CanvasSystem& canvases) {
  if (!ready_ || canvases.DrawItems().empty()) {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    gathered_.clear();
    // Makes StillGathered fail next time, so the first frame with something to draw gathers
    // afresh.
    skippedAny_ = true;
    return;
  }
  // Glyphs placed by this frame's meshes get their texels before the atlas is uploaded.
  ui::Fonts::Get().Atlas().Rasterize();
  // Most frames show the meshes of the last one unchanged: then the list, and the buffers
  // on the GPU, stay as they are.
  if (!StillGathered(canvases)) Gather(canvases);
}

// Returns the number of draw calls, or 0 when there is nothing to draw. The caller's state is read
// before DrawRuns changes it, so that other rendering can go on afterwards.
int UiRenderer::Draw(float width, float height) {
  if (!ready_ || runs_.empty() || width <= 0.0f || height <= 0.0f) return 0;
  GLint program = 0, vao = 0, boundTexture = 0, activeTexture = 0;
  GLint blendRgb[2] = {0, 0}, blendAlpha[2] = {0, 0};
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
  // Texture bindings belong to a unit, so unit 0 must be active before its binding is read.
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  glGetIntegerv(GL_BLEND_SRC_RGB, &blendRgb[0]);
  glGetIntegerv(GL_BLEND_DST_RGB, &blendRgb[1]);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendAlpha[0]);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &blendAlpha[1]);
  const GLboolean blend = glIsEnabled(GL_BLEND), depth = glIsEnabled(GL_DEPTH_TEST),
                  cull = glIsEnabled(GL_CULL_FACE), scissor = glIsEnabled(GL_SCISSOR_TEST);

  DrawRuns(width, height);

  glBindVertexArray(static_cast<GLuint>(vao));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // Unit 0 is still active here; its binding has to be restored before the caller's unit is
  // selected again.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
  glActiveTexture(static_cast<GLenum>(activeTexture));
  glUseProgram(static_cast<GLuint>(program));
  glBlendFuncSeparate(static_cast<GLenum>(blendRgb[0]), static_cast<GLenum>(blendRgb[1]),
                      static_cast<GLenum>(blendAlpha[0]), static_cast<GLenum>(blendAlpha[1]));
  (blend ? glEnable : glDisable)(GL_BLEND);
  (depth ? glEnable : glDisable)(GL_DEPTH_TEST);
  (cull ? glEnable : glDisable)(GL_CULL_FACE);
  (scissor ? glEnable : glDisable)(GL_SCISSOR_TEST);
  return static_cast<int>(runs_.size());
}

void UiRenderer::DrawRuns(float width, float height) {
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that the target's coverage stays right: alpha 0.5 over an opaque
  // pixel gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  program_.Use();
  glUniform2f(screenUniform_, width, height);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Gather clears this flag, so an unchanged UI is drawn from the buffers already on the GPU.
  if (!uploaded_) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(ui::Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    uploaded_ = true;
  }
  for (const Run& run : runs_) {
    const ui::Texture& t = *run.texture;
    glBindTexture(GL_TEXTURE_2D, run.name);
    glUniform1i(distanceUniform_, t.format == ui::TexelFormat::Distance8 ? 1 : 0);
    // The v coordinates are relative to uvHeight, which can differ from the real height: with 512
    // and 1024, v = 1 is scaled to 0.5. A uvHeight of 0 means no scaling.
    glUniform2f(
        uvScaleUniform_, 1.0f,
        t.uvHeight > 0 ? static_cast<float>(t.uvHeight) / static_cast<float>(t.height) : 1.0f);
    // The offset is in bytes, not indices: a run whose first index is 6 starts at byte 24.
    glDrawElements(
        GL_TRIANGLES, run.count, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::size_t>(run.first) * sizeof(std::uint32_t)));
  }
}

}  // namespace engine
