#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/RenderSystem.h"
#include "engine/device/Window.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshView.h"

namespace render_test {

/// An sRGB pixel read back from a picture.
struct Rgb {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

/// A hidden window with a renderer over a fresh runtime: build a small scene, Render(), read
/// pixels. Skips where there is no display (CI runs these under a virtual one).
class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kSize = 128;

  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    engine::WindowOptions options;
    options.width = kSize;
    options.height = kSize;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    window_ = engine::Window::Open(options, error);
    ASSERT_TRUE(window_) << error;
    engine::Screen::SetSize(kSize, kSize);
    runtime_ = std::make_unique<engine::Runtime>();
    renderer_ = &runtime_->System<engine::RenderSystem>();
    ASSERT_TRUE(renderer_->Init(error)) << error;
  }

  void TearDown() override {
    runtime_.reset();
    window_.reset();
  }

  /// A camera at `position` looking at `target`.
  engine::Camera& AddCamera(engine::Vec3 position, engine::Vec3 target) {
    auto* object = engine::SceneObject::Create("Camera");
    object->GetTransform().SetPosition(position);
    object->GetTransform().LookAt(target);
    return *object->Add<engine::Camera>();
  }

  engine::Light& AddLight(engine::Vec3 euler) {
    auto* object = engine::SceneObject::Create("Sun");
    object->GetTransform().SetEuler(euler);
    return *object->Add<engine::Light>();
  }

  engine::MeshView& AddView(engine::PrimitiveKind kind, engine::Vec3 position,
                            engine::Vec3 size = engine::Vec3(1.0f),
                            engine::Colour colour = engine::Colour(1.0f)) {
    auto* object = engine::SceneObject::Create("View");
    object->GetTransform().SetPosition(position);
    auto* view = object->Add<engine::MeshView>();
    view->primitive.kind = kind;
    view->primitive.size = size;
    view->material.baseColour = colour;
    return *view;
  }

  /// Runs one frame and reads its picture back.
  void Render() {
    runtime_->Frame();
    ASSERT_TRUE(renderer_->ReadPicture(pixels_));
  }

  /// The pixel at (x, y) from the top-left corner.
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  /// The pixel where `world` lands through `camera`.
  Rgb AtWorld(const engine::Camera& camera, engine::Vec3 world) const {
    const engine::Vec3 s = camera.WorldToScreen(world);
    return At(static_cast<int>(s.x), kSize - 1 - static_cast<int>(s.y));
  }
  /// Pixels for which `match` holds.
  template <class F>
  int Count(F&& match) const {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) n += match(At(x, y)) ? 1 : 0;
    return n;
  }
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Runtime> runtime_;
  engine::RenderSystem* renderer_ = nullptr;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace render_test
