/*
 * Checks that UI described in content files works once loaded. The first test loads a scene,
 * replays two scripted clicks and reads the outcome from a probe component whose methods the
 * scene's bindings call by name. The second collects the problems that validation finds in a
 * folder of faulty content, and the third destroys a sprite that an image still refers to.
 * Scripted input is queued before the frames run, because it is replayed by frame number.
 */
#include <gtest/gtest.h>

#include "engine/assets/TypeRegistry.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Validate.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

// A screen's controller: what the authored bindings call.
class MenuProbe final : public engine::Component {
 public:
  int chosen = 0;
  // Starts at -1 so that no call at all can be told apart from a call with false (0) or true (1).
  int sound = -1;
  void Choose(int option) { chosen = option; }
  void SetSound(bool on) { sound = on; }
};

}  // namespace

ENGINE_FIELDS(MenuProbe, engine::Component) {
  // The strings are the names under which bindings find these methods, so a rename here must be
  // matched in the content.
  t.Method("Choose", &MenuProbe::Choose);
  t.Method("SetSound", &MenuProbe::SetSound);
}

TEST(UiSceneFile, AnAuthoredClickCallsItsMethodWithTheConstant) {
  engine::Screen::SetSize(540, 960);
  engine::Runtime runtime;
  engine::AssetDatabase db(std::filesystem::path(PUFFBALL_TEST_FIXTURES) / "ui");
  const auto roots = db.LoadScene("scenes/Menu.scene.json", runtime.GetScene());
  ASSERT_EQ(engine::FormatProblems(db.Problems()), "");
  ASSERT_EQ(roots.size(), 2u);
  auto* probe = roots[0]->Get<MenuProbe>();
  engine::SceneObject* start = roots[1]->FindChild("Start");
  ASSERT_NE(start, nullptr);
  auto* image = start->Get<engine::ui::Image>();
  EXPECT_EQ(&image->ShownSprite().GetTexture(), &image->sprite->GetTexture());
  EXPECT_EQ(image->sprite->BuiltIn(), "RoundedRect");
  EXPECT_EQ(roots[1]->Get<engine::ui::Canvas>()->SortingOrder(), 2);

  // The button sits 100 canvas units above the bottom: 50 pixels on this screen.
  const engine::ui::Box box = start->Get<engine::ui::Rect>()->WorldRect();
  EXPECT_TRUE(uitest::Near(box.min, engine::Vec2(170, 50)));
  EXPECT_TRUE(uitest::Near(box.size, engine::Vec2(200, 60)));

  auto& input = runtime.System<engine::InputSystem>().EmplaceSource<engine::ScriptedInputSource>();
  // Frames count from 0, so the six frames run below cover both clicks: down at 0 and up at 1 on
  // Start, then down at 3 and up at 4 on the toggle.
  input.Press(0, box.Center());
  input.Release(1);
  engine::SceneObject* sound = roots[1]->FindChild("Sound");
  const engine::Vec2 soundAt = sound->Get<engine::ui::Rect>()->WorldRect().Center();
  input.Press(3, soundAt);
  input.Release(4);
  runtime.RunFrames(6);
  EXPECT_EQ(probe->chosen, 3);
  EXPECT_EQ(probe->sound, 1);  // the toggle passes its new value
  EXPECT_TRUE(sound->Get<engine::ui::Toggle>()->IsOn());
  EXPECT_TRUE(sound->FindChild("Check")->Get<engine::ui::Image>()->Enabled());

  // The canvas's group alpha reaches the meshes, and the label draws with the atlas.
  const auto items = runtime.System<engine::ui::CanvasSystem>().DrawItems();
  ASSERT_EQ(items.size(), 4u);
  // The top byte of the packed colour is alpha; 128 of 255 is about one half.
  EXPECT_EQ(items[0]->Vertices()[0].color >> 24, 128u);
  EXPECT_EQ(items[1]->GetTexture(), &engine::ui::Fonts::Get().GetTexture());
  EXPECT_EQ(items[2]->GetTexture()->width, 8);  // Coin.png
}

TEST(UiSceneFile, ValidationNamesMissingSpritesFontsAndMethods) {
  const auto problems =
      engine::ValidateAssets(std::filesystem::path(PUFFBALL_TEST_FIXTURES) / "ui_bad");
  // All problems go into one string, so each search holds whatever order they were found in.
  const std::string text = engine::FormatProblems(problems);
  EXPECT_NE(text.find("scenes/Broken.scene.json: /objects/0/children/0/components/0/sprite/asset: "
                      "missing file 'sprites/Missing.png'"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("/objects/0/children/1/components/0/font: unknown font 'Comic'"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("/objects/0/children/2/components/1/onClick/0: Image has no method 'Launch'"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Broken.png: /: not a PNG image: no PNG signature"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Shape.asset.json: /builtIn: unknown built-in sprite 'Star'"),
            std::string::npos)
      << text;
}

TEST(UiSceneFile, ASpriteGoneAtRunTimeDrawsWhiteWithOneWarning) {
  uitest::UiWorld world;
  auto sprite = engine::ui::Sprite::FromPixels(2, 2, std::vector<std::uint8_t>(16, 9));
  auto* image = world.AddImage("icon", engine::Vec2(0), engine::Vec2(10));
  image->sprite = sprite.get();
  EXPECT_EQ(&image->ShownSprite(), sprite.get());
  // The image does not keep its sprite alive: after this reset it has to notice the loss and fall
  // back to the white sprite. The second mesh build checks that the warning is not repeated.
  sprite.reset();
  engine::LogCapture log(true);
  auto& canvases = world.runtime.System<engine::ui::CanvasSystem>();
  canvases.BuildMeshes();
  canvases.BuildMeshes();
  EXPECT_EQ(image->GetMesh().GetTexture(), &engine::ui::Sprite::White().GetTexture());
  EXPECT_EQ(log.Records().size(), 1u);
}
