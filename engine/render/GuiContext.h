#pragma once

#include <string>

namespace engine {

/// The process's debug GUI context (Dear ImGui) over the UI's font atlas, with its OpenGL 3
/// backend: the UI and the inspector both draw through it. Counted: the first Acquire makes
/// it (a current OpenGL context is needed), the last Release ends it.
class GuiContext {
 public:
  /// False with the reason in `error` when the backend cannot start.
  static bool Acquire(std::string& error);
  static void Release();
  /// Whether the context exists.
  static bool Active();
};

}  // namespace engine
