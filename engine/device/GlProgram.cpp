/*
 * Builds GLSL programs from source and reports the driver's log when a stage fails. Build compiles
 * both shaders, links them and takes over the new program once all of that has worked. A failed
 * Build leaves the program held before in place and usable.
 */
#include "engine/device/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  (program ? glGetProgramiv : glGetShaderiv)(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so that an empty log still reads as a terminated string.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  (program ? glGetProgramInfoLog : glGetShaderInfoLog)(object, length, nullptr, text.data());
  std::string log(text.data());
  while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
  for (char& c : log)
    if (c == '\n') c = ' ';  // one line
  return log;
}

// Returns 0 with the reason in error when the shader does not compile; otherwise the caller owns
// the shader.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader does not compile: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
  std::string what;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, what);
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, what) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = std::string(name) + ": " + what;
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The shaders are still attached, so OpenGL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = std::string(name) + ": program does not link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  if (id_) glDeleteProgram(id_);
  id_ = program;
  return true;
}

// Locations belong to the current program, so look them up again after a successful Build.
int GlProgram::Uniform(const char* uniformName) const {
  return glGetUniformLocation(id_, uniformName);
}

void GlProgram::Use() const {
  glUseProgram(id_);
}

}  // namespace engine
