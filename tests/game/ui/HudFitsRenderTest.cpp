#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/RenderSystem.h"
#include "engine/device/Window.h"
#include "engine/physics/ProjectSettings.h"
#include "engine/platform/App.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Visual.h"
#include "game/flow/AppController.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIRootController.h"
#include "game/ui/UISavingNotice.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

struct Rgb {
  int r, g, b;
};

// The shipped game in a hidden window of one phone's size: its screens, drawn and read back.
class ShippedGameOnScreen {
 public:
  ShippedGameOnScreen(int width, int height, bool saving = true) : width_(width), height_(height) {
    engine::App::SetDataFolder(data_.Path());
    engine::App::SetDataFolderWritable(saving);
    engine::AudioSystem::SetNullDeviceDefault(true);
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    window_ = engine::Window::Open(options, error);
    EXPECT_TRUE(window_) << error;
    engine::Screen::SetSize(width, height);
    db_ = std::make_unique<engine::AssetDatabase>(PUFFBALL_SOURCE_ASSETS);
    runtime_ = std::make_unique<engine::Runtime>();
    engine::ProjectSettings::ApplyFrom(*db_);
    db_->LoadScene("scenes/Game.scene.json", runtime_->GetScene());
    EXPECT_FALSE(db_->HasProblems()) << engine::FormatProblems(db_->Problems());
  }
  ~ShippedGameOnScreen() {
    runtime_.reset();
    window_.reset();
    engine::AudioSystem::SetNullDeviceDefault(false);
    engine::App::SetDataFolderWritable(true);
  }

  bool Ready() const { return window_ != nullptr; }
  engine::Runtime& GetRuntime() { return *runtime_; }

  // Runs `frames` frames (the screens' animations play out) and draws the last one.
  void Settle(int frames) {
    runtime_->RunFrames(frames - 1);
    auto& renderer = runtime_->System<engine::RenderSystem>();
    if (!renderer.Ready()) {
      std::string error;
      ASSERT_TRUE(renderer.Init(error)) << error;
    }
    runtime_->Frame();
    ASSERT_TRUE(renderer.ReadPicture(pixels_));
  }

  // The object at `path` (names from the scene's root) or null.
  engine::SceneObject* Find(const std::vector<std::string>& path) const {
    engine::SceneObject* at = runtime_->GetScene().FindRoot(path.front());
    for (std::size_t i = 1; at && i < path.size(); ++i) at = at->FindChild(path[i]);
    return at;
  }

  // Where the first visual of `object` comes in the drawing order (later is on top); -1 when
  // it is not drawn.
  int DrawOrder(const engine::SceneObject* object) {
    const auto drawn = runtime_->System<engine::ui::CanvasSystem>().Drawn();
    for (std::size_t i = 0; i < drawn.size(); ++i)
      if (&drawn[i].visual->Owner() == object) return static_cast<int>(i);
    return -1;
  }

  // Pixel at (x, y) from the bottom-left corner, as touches and rects count.
  Rgb At(int x, int y) const {
    const std::size_t row = static_cast<std::size_t>(height_ - 1 - y);
    const std::size_t i =
        (row * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  template <class F>
  int CountIn(const engine::ui::Box& box, F&& match) const {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(box.min.y));
         y < std::min(height_, static_cast<int>(box.Max().y)); ++y)
      for (int x = std::max(0, static_cast<int>(box.min.x));
           x < std::min(width_, static_cast<int>(box.Max().x)); ++x)
        n += match(At(x, y)) ? 1 : 0;
    return n;
  }
  // Pixels of the outer `band` pixels of the picture for which `match` holds.
  template <class F>
  int CountOnBorder(int band, F&& match) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const bool edge = x < band || y < band || x >= width_ - band || y >= height_ - band;
        n += edge && match(At(x, y)) ? 1 : 0;
      }
    return n;
  }

 private:
  int width_, height_;
  testing_support::TempFolder data_;
  engine::LogCapture quiet_{true};
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::AssetDatabase> db_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::vector<std::uint8_t> pixels_;
};

// The screens' own colours, none of which the scene shows: the play button's orange, the
// switches' green, the coin's gold.
bool Orange(const Rgb& p) {
  return p.r > 230 && p.g > 120 && p.g < 170 && p.b < 100;
}
bool Green(const Rgb& p) {
  return p.r < 120 && p.g > 170 && p.b < 140 && p.g - p.r > 80;
}
bool Gold(const Rgb& p) {
  return p.r > 240 && p.g > 185 && p.g < 225 && p.b < 100;
}
bool AnyUiColour(const Rgb& p) {
  return Orange(p) || Green(p) || Gold(p);
}

constexpr float kClear = 4.0f;  // pixels every element keeps from the screen's edges

void ExpectClearOfTheEdges(const engine::SceneObject* object, int width, int height) {
  ASSERT_NE(object, nullptr);
  const auto* rect = object->Get<engine::ui::Rect>();
  ASSERT_NE(rect, nullptr) << object->name;
  const engine::ui::Box box = rect->WorldRect();
  EXPECT_GE(box.min.x, kClear) << object->name;
  EXPECT_GE(box.min.y, kClear) << object->name;
  EXPECT_LE(box.Max().x, width - kClear) << object->name;
  EXPECT_LE(box.Max().y, height - kClear) << object->name;
}

// The screen's parts at `path`, top to bottom, each clear of the edges and with a gap to the
// next one below it.
void ExpectStackedApart(ShippedGameOnScreen& game, const std::vector<std::string>& path,
                        std::initializer_list<const char*> topToBottom, int width, int height) {
  const engine::SceneObject* above = nullptr;
  for (const char* part : topToBottom) {
    std::vector<std::string> at = path;
    at.push_back(part);
    const engine::SceneObject* object = game.Find(at);
    ExpectClearOfTheEdges(object, width, height);
    if (!object) continue;
    if (above) {
      const engine::ui::Box upper = above->Get<engine::ui::Rect>()->WorldRect();
      const engine::ui::Box lower = object->Get<engine::ui::Rect>()->WorldRect();
      EXPECT_GE(upper.min.y - lower.Max().y, kClear) << above->name << " above " << part;
    }
    above = object;
  }
}

// Each phone screen's size is a case of its own, so that CTest runs them side by side.
struct PhoneScreen {
  int width, height;
};
void PrintTo(const PhoneScreen& screen, std::ostream* out) {
  *out << screen.width << "x" << screen.height;
}
std::string ScreenName(const testing::TestParamInfo<PhoneScreen>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class HudFits : public testing::TestWithParam<PhoneScreen> {};

TEST_P(HudFits, OnEveryPhoneScreenTheMenuPlayAndOutcomeScreensStayClear) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const PhoneScreen size = GetParam();
  SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
  ShippedGameOnScreen game(size.width, size.height);
  ASSERT_TRUE(game.Ready());
  game.Settle(40);
  const std::vector<std::string> menu{"UI", "MainMenu"};
  for (const char* part : {"Title", "Card", "Play", "Sound", "Vibration", "Version"}) {
    std::vector<std::string> path = menu;
    path.push_back(part);
    ExpectClearOfTheEdges(game.Find(path), size.width, size.height);
  }
  ExpectClearOfTheEdges(game.Find({"UI", "Hud", "Flying", "CoinPanel"}), size.width, size.height);
  // Drawn where they stand: the play button is orange through and through, and none of
  // the screens' colours reaches the picture's edge.
  const engine::ui::Box play =
      game.Find({"UI", "MainMenu", "Play"})->Get<engine::ui::Rect>()->WorldRect();
  EXPECT_GT(game.CountIn(play, Orange), 0.6 * play.size.x * play.size.y);
  const engine::ui::Box coin =
      game.Find({"UI", "Hud", "Flying", "CoinTarget"})->Get<engine::ui::Rect>()->WorldRect();
  EXPECT_GT(game.CountIn(coin, Gold), 0.5 * coin.size.x * coin.size.y);
  EXPECT_EQ(game.CountOnBorder(2, AnyUiColour), 0);

  // In play: the level, the score, the coin pill and the section bar, centred.
  engine::SceneObject* menuObject = game.Find(menu);
  menuObject->Get<UIMainMenu>()->StartGame();
  game.Settle(30);
  const std::vector<std::string> play_screen{"UI", "CoreGame"};
  for (const char* part : {"Level", "Score", "Progress", "PauseButton"}) {
    std::vector<std::string> path = play_screen;
    path.push_back(part);
    ExpectClearOfTheEdges(game.Find(path), size.width, size.height);
  }
  ExpectClearOfTheEdges(game.Find({"UI", "Hud", "Flying", "CoinPanel"}), size.width, size.height);
  // The pause button overlaps none of the top row's readings.
  if (const engine::SceneObject* pauseButton = game.Find({"UI", "CoreGame", "PauseButton"})) {
    const engine::ui::Box button = pauseButton->Get<engine::ui::Rect>()->WorldRect();
    for (const std::vector<std::string>& other :
         {std::vector<std::string>{"UI", "CoreGame", "Level"},
          std::vector<std::string>{"UI", "CoreGame", "Score"},
          std::vector<std::string>{"UI", "CoreGame", "Progress"},
          std::vector<std::string>{"UI", "Hud", "Flying", "CoinPanel"}}) {
      const engine::ui::Box box = game.Find(other)->Get<engine::ui::Rect>()->WorldRect();
      const bool apart = button.Max().x <= box.min.x || box.Max().x <= button.min.x ||
                         button.Max().y <= box.min.y || box.Max().y <= button.min.y;
      EXPECT_TRUE(apart) << other.back();
    }
  }
  engine::SceneObject* progress = game.Find({"UI", "CoreGame", "Progress"});
  std::vector<engine::SceneObject*> markers{progress->FindChild("Start")};
  engine::SceneObject* row = progress->FindChild("Sections");
  for (int i = 0; i < row->ChildCount(); ++i) markers.push_back(row->Child(i));
  ASSERT_GE(markers.size(), 2u);
  float left = 1e9f, right = -1e9f;
  for (engine::SceneObject* marker : markers) {
    ExpectClearOfTheEdges(marker, size.width, size.height);
    const engine::ui::Box box = marker->Get<engine::ui::Rect>()->WorldRect();
    left = std::min(left, box.min.x);
    right = std::max(right, box.Max().x);
  }
  EXPECT_NEAR((left + right) * 0.5f, size.width * 0.5f, 0.1f * (right - left) / markers.size());
  // Coins fly in the HUD's container, drawn over every badge of the play screen.
  const int coins = game.DrawOrder(game.Find({"UI", "Hud", "Flying", "CoinTarget"}));
  for (const engine::SceneObject* badge :
       {markers.back(), game.Find({"UI", "CoreGame", "Score"})}) {
    const int under = game.DrawOrder(badge);
    EXPECT_GE(under, 0) << badge->name;
    EXPECT_GT(coins, under) << badge->name;
  }
  // The start marker is green on the picture.
  const engine::ui::Box start = markers.front()->Get<engine::ui::Rect>()->WorldRect();
  EXPECT_GT(game.CountIn(start, Green), 0.3 * start.size.x * start.size.y);
  EXPECT_EQ(game.CountOnBorder(2, AnyUiColour), 0);

  // The outcome screens: title, card, the coins-video offer and the button, none touching.
  auto* root = game.Find({"UI"})->Get<UIRootController>();
  ASSERT_NE(root, nullptr);
  root->OnGameWon();
  game.Settle(40);
  ExpectStackedApart(game, {"UI", "Victory"}, {"Title", "Card", "CoinsVideo", "Button"}, size.width,
                     size.height);
  root->OnGameOver();
  game.Settle(40);
  ExpectStackedApart(game, {"UI", "GameOver"}, {"Title", "Reason", "Card", "Button"}, size.width,
                     size.height);
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, HudFits,
                         testing::Values(PhoneScreen{540, 960}, PhoneScreen{540, 1170},
                                         PhoneScreen{540, 1200}, PhoneScreen{600, 800},
                                         PhoneScreen{960, 540}),
                         ScreenName);

class HudFitsWithoutSaving : public testing::TestWithParam<PhoneScreen> {};

// Playing without saving, the notice sits in the top row beside the coin pill, on the menu and
// in play, and covers neither it nor the level's name.
TEST_P(HudFitsWithoutSaving, TheNotSavingNoticeCoversNothingOnEveryPhoneScreen) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const auto apart = [](const engine::SceneObject* a, const engine::SceneObject* b) {
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const engine::ui::Box p = a->Get<engine::ui::Rect>()->WorldRect();
    const engine::ui::Box q = b->Get<engine::ui::Rect>()->WorldRect();
    const bool overlap =
        p.min.x < q.Max().x && q.min.x < p.Max().x && p.min.y < q.Max().y && q.min.y < p.Max().y;
    EXPECT_FALSE(overlap) << a->name << " over " << b->name;
  };
  const auto [width, height] = GetParam();
  SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
  ShippedGameOnScreen game(width, height, /*saving=*/false);
  ASSERT_TRUE(game.Ready());
  game.Settle(20);
  engine::SceneObject* notice = game.Find({"SavingNotice"});
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->Get<UISavingNotice>()->Showing());
  engine::SceneObject* panel = notice->FindChild("Panel");
  const engine::SceneObject* coins = game.Find({"UI", "Hud", "Flying", "CoinPanel"});
  ExpectClearOfTheEdges(panel, width, height);
  apart(panel, coins);
  apart(panel, game.Find({"UI", "MainMenu", "Title"}));
  game.Find({"UI", "MainMenu"})->Get<UIMainMenu>()->StartGame();
  game.Settle(30);
  apart(panel, coins);
  apart(panel, game.Find({"UI", "CoreGame", "Level"}));
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, HudFitsWithoutSaving,
                         testing::Values(PhoneScreen{540, 960}, PhoneScreen{540, 1200},
                                         PhoneScreen{600, 800}, PhoneScreen{960, 540}),
                         ScreenName);

}  // namespace
