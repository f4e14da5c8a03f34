#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gmock/gmock.h>

#include "engine/device/GlProgram.h"
#include "tests/engine/device/RenderFixture.h"

namespace {

using render_test::RenderFixture;

TEST_F(RenderFixture, AShaderThatDoesNotCompileIsOneLineNamingIt) {
  engine::GlProgram program;
  std::string error;
  const char* vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
  EXPECT_FALSE(
      program.Build("test shader", vertex, "#version 330 core\nvoid main() { oops; }\n", error));
  EXPECT_EQ(error.rfind("test shader: fragment shader does not compile: ", 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_FALSE(program.Build("test shader", "garbage", "garbage", error));
  EXPECT_NE(error.find("vertex shader does not compile"), std::string::npos) << error;
}

// SDL's video stays up for the process once a window opened, so the test runs in a process of
// its own: in one where other tests drew, the window would open on their display.
TEST(Window, WithoutADisplayOpeningFailsWithAReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("DISPLAY", ":4321", 1);  // nothing listens there
        setenv("SDL_VIDEODRIVER", "x11", 1);
        std::string error;
        const bool opened = engine::Window::Open({}, error) != nullptr;
        std::fprintf(stderr, "%s\n", error.c_str());
        std::fflush(nullptr);
        std::_Exit(opened ? 1 : 0);
      },
      testing::ExitedWithCode(0), testing::StartsWith("no display"));
}

}  // namespace
