/*
 * Shares one ImGui context and its OpenGL backend among several users by counting them. Only the
 * first Acquire builds and only the last Release tears down, so each successful Acquire needs its
 * own Release.
 */
#include "engine/render/GuiContext.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "engine/ui/Fonts.h"

namespace engine {
namespace {
int users = 0;
}

bool GuiContext::Acquire(std::string& error) {
  if (users > 0) {
    ++users;
    return true;
  }
  ImGui::CreateContext(ui::Fonts::Get().Atlas());
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the inspector's layout is not worth a file in the working folder
  io.FontGlobalScale = 16.0f / ui::Fonts::kBakedSize;
  if (!ImGui_ImplOpenGL3_Init("#version 330 core") || !ImGui_ImplOpenGL3_CreateDeviceObjects()) {
    ImGui::DestroyContext();
    error = "the debug GUI's OpenGL backend cannot start";
    return false;
  }
  // Set only after the backend is up, so a failed Acquire leaves Active false and a later one
  // tries again.
  users = 1;
  return true;
}

void GuiContext::Release() {
  // A Release with no users is ignored rather than taking the count below zero.
  if (users == 0 || --users > 0) return;
  // The backend keeps its data in the context, so it must shut down first.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
}

bool GuiContext::Active() {
  return users > 0;
}

}  // namespace engine
