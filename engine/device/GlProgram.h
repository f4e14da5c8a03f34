#pragma once

#include <string>

namespace engine {

/// A linked GLSL program. Needs a current OpenGL context.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false with the driver's log in `error` (prefixed with `name`).
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
             std::string& error);
  /// Location of a uniform, -1 when the program has none by that name.
  int Uniform(const char* uniformName) const;
  void Use() const;
  unsigned Id() const { return id_; }

 private:
  unsigned id_ = 0;
};

}  // namespace engine
