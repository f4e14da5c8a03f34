#pragma once

#include <string>

namespace engine {

/// The process's debug GUI context (Dear ImGui) with its OpenGL 3 backend and a small font
/// atlas of its own (the UI's text draws from the glyph atlas instead): the inspector and
/// the toolkit's debug panels draw through it. Counted: the first Acquire makes it (a
/// current OpenGL context is needed), the last Release ends it.
class GuiContext {
 public:
  /// False with the reason in `error` when the backend cannot start.
  static bool Acquire(std::string& error);
  static void Release();
  /// Whether the context exists.
  static bool Active();
};

}  // namespace engine
