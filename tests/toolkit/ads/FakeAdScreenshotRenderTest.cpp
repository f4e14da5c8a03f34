// The demo's placeholder ad and frame-rate text as the window draws them (under a virtual
// display where there is no real one; skipped without any). With PUFFBALL_SCREENSHOTS set to a
// folder, the picture is also written there as fake-ad.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/RenderSystem.h"
#include "engine/device/Window.h"
#include "engine/platform/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Rect.h"
#include "toolkit/ads/AdsController.h"

namespace toolkit_tests {
namespace {

TEST(FakeAdScreenshot, ThePlaceholderAndTheFrameRateAreDrawn) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  engine::LogCapture log(true);
  engine::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  std::string error;
  auto window = engine::Window::Open(options, error);
  ASSERT_TRUE(window) << error;
  {
    engine::Runtime runtime;
    auto& renderer = runtime.System<engine::RenderSystem>();
    ASSERT_TRUE(renderer.Init(error)) << error;
    engine::AssetDatabase db(PUFFBALL_SOURCE_ASSETS);
    db.LoadScene("scenes/demo/Services.scene.json", runtime.GetScene());
    ASSERT_FALSE(db.HasProblems());
    engine::SceneObject* ui = runtime.GetScene().FindRoot("UI");
    runtime.GetScene()
        .FindRoot("Services")
        ->FindChild("Ads")
        ->Get<Varn::LumoToolkit::Ads::AdsController>()
        ->ShowRewardedAd(nullptr);
    runtime.RunFrames(150);  // half the ad watched, the frame rate measured

    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(renderer.ReadPicture(pixels));
    const int width = renderer.PictureWidth();
    const int height = renderer.PictureHeight();
    if (const char* folder = std::getenv("PUFFBALL_SCREENSHOTS")) {
      EXPECT_TRUE(engine::Screenshot::WritePng(std::filesystem::path(folder) / "fake-ad.png", width,
                                               height, pixels, error))
          << error;
    }

    // A pixel of a UI object's rect, `fx` and `fy` across it from its bottom-left corner.
    auto at = [&](engine::SceneObject* object, float fx, float fy) {
      const auto box = object->Get<engine::ui::Rect>()->WorldRect();
      const int x = static_cast<int>(box.min.x + box.size.x * fx);
      const int y = height - 1 - static_cast<int>(box.min.y + box.size.y * fy);
      const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
      return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    engine::SceneObject* ad = ui->FindChild("Rewarded ad");
    engine::SceneObject* gauge = ad->FindChild("Gauge");
    const auto filled = at(gauge, 0.2f, 0.5f);
    const auto empty = at(gauge, 0.8f, 0.5f);
    EXPECT_GT(filled[0], 200);  // the yellow gauge, half full
    EXPECT_GT(filled[1], 170);
    EXPECT_LT(filled[2], 150);
    EXPECT_LT(empty[0], 150);
    const auto backdrop = at(ad, 0.02f, 0.5f);
    EXPECT_LT(backdrop[0] + backdrop[1] + backdrop[2], 200);  // the dark panel over the scene

    // Somewhere in the frame-rate text, white glyph pixels.
    engine::SceneObject* fps = ui->FindChild("Fps");
    int bright = 0;
    for (float fx = 0.0f; fx < 1.0f; fx += 0.02f)
      for (float fy = 0.1f; fy < 0.9f; fy += 0.05f) {
        const auto p = at(fps, fx, fy);
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++bright;
      }
    EXPECT_GT(bright, 5);
  }
  window.reset();
}

}  // namespace
}  // namespace toolkit_tests
