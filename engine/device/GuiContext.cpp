#include "engine/device/GuiContext.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/Fonts.h"

namespace engine {
namespace {

int users = 0;
std::unique_ptr<ImFontAtlas> atlas;

// The debug GUI's text: the regular face at one small size, for Latin, Greek and Cyrillic
// (what names, fields and log lines are written in).
const ImWchar kDebugRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x052F, 0x2000, 0x206F, 0};
constexpr float kDebugPixels = 16.0f;

void BuildAtlas() {
  atlas = std::make_unique<ImFontAtlas>();
  atlas->Flags |= ImFontAtlasFlags_NoMouseCursors;
  const std::string path =
      std::string(ui::Fonts::kFolder) + std::string(ui::Fonts::kRegular) + ".ttf";
  ImFontConfig config;
  config.OversampleH = 2;
  config.OversampleV = 1;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    atlas->AddFontFromFileTTF(path.c_str(), kDebugPixels, &config, kDebugRanges);
  } else {
    config.SizePixels = kDebugPixels;
    atlas->AddFontDefault(&config);
  }
}

}  // namespace

bool GuiContext::Acquire(std::string& error) {
  if (users > 0) {
    ++users;
    return true;
  }
  BuildAtlas();
  ImGui::CreateContext(atlas.get());
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the inspector's layout is not worth a file in the working folder
  if (!ImGui_ImplOpenGL3_Init("#version 330 core") || !ImGui_ImplOpenGL3_CreateDeviceObjects()) {
    ImGui::DestroyContext();
    atlas.reset();
    error = "the debug GUI's OpenGL backend cannot start";
    return false;
  }
  // The backend holds the texture; the atlas keeps only its glyph tables.
  atlas->ClearTexData();
  users = 1;
  return true;
}

void GuiContext::Release() {
  if (users == 0 || --users > 0) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
  atlas.reset();
}

bool GuiContext::Active() {
  return users > 0;
}

}  // namespace engine
