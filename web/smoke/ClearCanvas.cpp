// Opens an OpenGL ES 3.0 (WebGL2) context on the page's canvas through SDL2, clears it to a
// known colour, draws a Dear ImGui window over it with the SDL2 and OpenGL ES 3 backends, and
// reports what it read back in one console line, which the browser test checks:
//   canvas: <GL_VERSION> | clear R G B A | gui R G B A
#include <GLES3/gl3.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <array>
#include <cstdio>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

std::array<unsigned, 4> ReadPixel(int x, int y) {
  std::array<unsigned char, 4> rgba{};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

int Fail(const char* what) {
  std::printf("canvas: failed: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        kWidth, kHeight, SDL_WINDOW_OPENGL);
  if (window == nullptr) return Fail("SDL_CreateWindow");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) return Fail("SDL_GL_CreateContext");

  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui_ImplSDL2_InitForOpenGL(window, context);
  ImGui_ImplOpenGL3_Init("#version 300 es");

  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const auto clear = ReadPixel(kWidth - 4, 4);

  // An opaque window at the top left; its body is read back in GL's bottom-left coordinates.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(160, 120));
  ImGui::SetNextWindowBgAlpha(1.0f);
  ImGui::Begin("smoke", nullptr, ImGuiWindowFlags_NoDecoration);
  ImGui::TextUnformatted("WebGL2");
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  const auto gui = ReadPixel(80, kHeight - 100);

  std::printf("canvas: %s | clear %u %u %u %u | gui %u %u %u %u\n",
              reinterpret_cast<const char*>(glGetString(GL_VERSION)), clear[0], clear[1], clear[2],
              clear[3], gui[0], gui[1], gui[2], gui[3]);
  return 0;
}
