/*
 * Feeds the rendering layer input it cannot use, shader source that does not compile and a display
 * that does not exist, and checks that each failure comes back as a false result with a readable
 * reason.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/GlProgram.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using render_test::RenderFixture;

TEST_F(RenderFixture, AShaderThatDoesNotCompileIsOneLineNamingIt) {
  engine::GlProgram program;
  std::string error;
  const char* vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
  EXPECT_FALSE(
      program.Build("test shader", vertex, "#version 330 core\nvoid main() { oops; }\n", error));
  // Finding the text at position 0 makes this a prefix test; the driver's own message may follow
  // it.
  EXPECT_EQ(error.rfind("test shader: fragment shader does not compile: ", 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_FALSE(program.Build("test shader", "garbage", "garbage", error));
  EXPECT_NE(error.find("vertex shader does not compile"), std::string::npos) << error;
}

TEST(Window, WithoutADisplayOpeningFailsWithAReason) {
  const char* saved = std::getenv("DISPLAY");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  const std::string keep = saved ? saved : "";
  setenv("DISPLAY", ":4321", 1);  // nothing listens there
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string error;
  auto window = engine::Window::Open({}, error);
  EXPECT_FALSE(window);
  EXPECT_EQ(error.rfind("no display", 0), 0u) << error;
  unsetenv("SDL_VIDEODRIVER");
  // An unset variable is unset again rather than left as an empty string.
  if (saved)
    setenv("DISPLAY", keep.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace
