#include "toolkit/ui/UIUtils.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "toolkit/ui/UIInputBlocker.h"

namespace {

using engine::Vec2;
using Varn::LumoToolkit::UIUtils;

// A 1080 × 1920 screen with one canvas; boxes are placed in canvas units from its centre.
class UIUtilsTest : public testing::Test {
 protected:
  UIUtilsTest() {
    engine::Screen::SetSize(1080, 1920);
    canvas = engine::SceneObject::Create("Canvas");
    canvas->Add<engine::ui::Canvas>();
  }

  engine::SceneObject* Box(const char* name, Vec2 at, Vec2 size, bool visual,
                           engine::SceneObject* parent = nullptr) {
    auto* object = engine::SceneObject::Create(name, parent ? parent : canvas);
    auto* rect = object->Add<engine::ui::Rect>();
    rect->SetAnchors(Vec2(0.5f), Vec2(0.5f));
    rect->SetPivot(Vec2(0.5f));
    rect->SetOffset(at);
    rect->SetSizeBeyondAnchors(size);
    if (visual) object->Add<engine::ui::Image>();
    return object;
  }

  engine::Screen::Scope screen;
  engine::Runtime runtime;
  engine::SceneObject* canvas = nullptr;
};

TEST_F(UIUtilsTest, OnlyButtonsAndBlockersOnTheHitObjectItselfBlockInput) {
  Box("Button", Vec2(-300, 0), Vec2(200), true)->Add<engine::ui::Button>();
  Box("Blocker", Vec2(300, 0), Vec2(200), true)->Add<Varn::LumoToolkit::UIInputBlocker>();
  auto* panel = Box("Panel", Vec2(0, 600), Vec2(400), false);
  panel->Add<engine::ui::Button>();
  Box("Picture", Vec2(0), Vec2(200), true, panel);
  Box("Plain", Vec2(0, -600), Vec2(200), true);
  runtime.Frame();
  struct Case {
    const char* what;
    Vec2 at;  // screen pixels
    bool blocked;
  };
  const Case cases[] = {
      {"a button", Vec2(240, 960), true},
      {"a blocker", Vec2(840, 960), true},
      {"a picture whose parent is a button", Vec2(540, 1560), false},
      {"a plain image", Vec2(540, 360), false},
      {"nothing", Vec2(540, 960), false},
  };
  for (const Case& c : cases) EXPECT_EQ(UIUtils::IsInputBlocked(c.at), c.blocked) << c.what;
}

}  // namespace
