/*
 * Copies the UI's meshes into one reused ImGui draw list and lets the OpenGL 3 backend draw it.
 * Draw takes the meshes in the order Canvases lists them, bottom first, and gets each one's GL
 * texture from TextureFor, which uploads only when the texture's version has changed. The ImGui
 * context must exist before construction, and the GL context must be current while drawing and on
 * destruction.
 */
#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <cstdint>

#include "engine/ui/Canvases.h"
#include "engine/ui/Mesh.h"
#include "engine/ui/Texture.h"

namespace engine {

UiRenderer::UiRenderer() : list_(std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData())) {
  textures_.reserve(64);
}

UiRenderer::~UiRenderer() {
  for (const GpuTexture& t : textures_) glDeleteTextures(1, &t.name);
}

unsigned UiRenderer::TextureFor(const ui::Texture& texture) {
  GpuTexture* found = nullptr;
  for (GpuTexture& t : textures_)
    if (t.id == texture.id) found = &t;
  // The GL name alone is not enough: an older version falls through and is uploaded again under
  // the same name.
  if (found && found->version == texture.version) return found->name;
  if (!found) {
    textures_.push_back({texture.id, 0, 0});
    // Taken after push_back, which may move the entries. The version 0 just stored is only a
    // placeholder; the real one is set after the upload.
    found = &textures_.back();
    glGenTextures(1, &found->name);
  }
  glBindTexture(GL_TEXTURE_2D, found->name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture.pixels());
  found->version = texture.version;
  return found->name;
}

int UiRenderer::Draw(const ui::Canvases& canvases, int width, int height) {
  const auto items = canvases.DrawItems();
  if (items.empty() || width <= 0 || height <= 0) return 0;
  ImDrawList& list = *list_;
  list._ResetForNewFrame();
  // Large UIs go past 64K vertices; the OpenGL 3 backend draws with vertex offsets.
  list.Flags |= ImDrawListFlags_AllowVtxOffset;
  list.PushClipRect(ImVec2(0, 0), ImVec2(static_cast<float>(width), static_cast<float>(height)));
  const float h = static_cast<float>(height);
  for (const ui::Mesh* mesh : items) {
    const ui::Texture* texture = mesh->GetTexture();
    if (!texture || texture->width <= 0 || texture->height <= 0) continue;
    const auto& vertices = mesh->Vertices();
    const auto& indices = mesh->Indices();
    // 16-bit indices: a mesh larger than that is split by the draw list's vertex offsets,
    // which only apply between reservations, so each mesh is one reservation at most 64K.
    if (vertices.size() >= (1u << 16)) continue;
    // Neighbouring meshes with the same texture can end up in one draw command, so the number of
    // calls may be lower than the number of meshes.
    list.PushTextureID(
        reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(TextureFor(*texture))));
    list.PrimReserve(static_cast<int>(indices.size()), static_cast<int>(vertices.size()));
    // Read after PrimReserve, which may begin a new vertex offset and set the current index back
    // to 0. With 60000 vertices in place, a mesh of 10000 would pass 65536, so its base is 0 and
    // its indices still fit 16 bits.
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (const ui::Vertex& v : vertices) {
      // UI positions count up from the bottom, ImGui's down from the top: at height 1920, y 1900
      // becomes 20.
      list._VtxWritePtr->pos = ImVec2(v.position.x, h - v.position.y);
      list._VtxWritePtr->uv = ImVec2(v.uv.x, v.uv.y);
      list._VtxWritePtr->col = v.color;
      ++list._VtxWritePtr;
    }
    for (std::uint32_t index : indices) *list._IdxWritePtr++ = static_cast<ImDrawIdx>(base + index);
    // Writing through the raw pointers does not advance this counter; without it the next mesh
    // would index this one's vertices.
    list._VtxCurrentIdx += static_cast<unsigned>(vertices.size());
    list.PopTextureID();
  }
  list.PopClipRect();

  ImDrawList* lists[] = {&list};
  ImDrawData data;
  data.Valid = true;
  data.CmdLists = lists;
  data.CmdListsCount = 1;
  data.TotalIdxCount = list.IdxBuffer.Size;
  data.TotalVtxCount = list.VtxBuffer.Size;
  data.DisplayPos = ImVec2(0, 0);
  data.DisplaySize = ImVec2(static_cast<float>(width), h);
  data.FramebufferScale = ImVec2(1, 1);
  ImGui_ImplOpenGL3_RenderDrawData(&data);
  int calls = 0;
  // Commands left without elements draw nothing and are not counted.
  for (const ImDrawCmd& cmd : list.CmdBuffer) calls += cmd.ElemCount > 0 ? 1 : 0;
  return calls;
}

}  // namespace engine
