/*
 * Exercises the toolkit's UI helpers on a 1080 × 1920 screen: input blocking, hold buttons, toggle
 * graphics and aligning a rect with a world position. The fixture owns the runtime and a canvas,
 * and Box builds centred rects on it, with or without an image to be hit. The input tests lay out
 * boxes, run a frame and then query screen pixels. The others call the components directly and
 * look at the events or object states that result.
 */
#include "toolkit/ui/UIUtils.h"

#include <gtest/gtest.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Group.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Toggle.h"
#include "toolkit/ui/UIHoldButton.h"
#include "toolkit/ui/UIInputBlocker.h"
#include "toolkit/ui/UINonDrawingGraphic.h"
#include "toolkit/ui/UIToggleOffGraphic.h"
#include "toolkit/ui/UITouchable.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Sets the off graphic through the field table, as a scene file would.
void SetOffGraphic(Varn::LumoToolkit::UIToggleOffGraphic& off, engine::ui::Visual* graphic) {
  // The type record is looked up from the object itself, and Cast gives the address that the field
  // accessor works on. The string has to match the registered field name.
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().FindFor(off);
  auto* field = type->FindField("offGraphic");
  field->As<engine::Ref<engine::ui::Visual>>(type->Cast(&off)) = graphic;
}
using Varn::LumoToolkit::UIUtils;

// A 1080 × 1920 screen with one canvas; boxes are placed in canvas units from its centre.
class UIUtilsTest : public testing::Test {
 protected:
  UIUtilsTest() {
    engine::Screen::SetSize(1080, 1920);
    canvas = engine::SceneObject::Create("Canvas");
    canvas->Add<engine::ui::Canvas>();
  }

  // Anchors and pivot all sit at the middle, so the offset is the box's centre and the size beyond
  // the anchors is its full size. One canvas unit covers one pixel here, so a box at (-300, 0) is
  // centred on pixel (540 - 300, 960) = (240, 960).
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
  engine::Runtime runtime;
  engine::SceneObject* canvas = nullptr;
};

TEST_F(UIUtilsTest, OnlyButtonsAndBlockersOnTheHitObjectItselfBlockInput) {
  Box("Button", Vec2(-300, 0), Vec2(200), true)->Add<engine::ui::Button>();
  Box("Blocker", Vec2(300, 0), Vec2(200), true)->Add<Varn::LumoToolkit::UIInputBlocker>();
  // The panel has a button but no visual, so the picture inside it takes the hit. The picture
  // carries neither button nor blocker, and the query does not climb to the parent, so input there
  // is not blocked.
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

// A touchable catches touches even where its groups let input through; a non-drawing graphic
// is hit like any other visual.
TEST_F(UIUtilsTest, ATouchableIsHitWhateverItsGroupsSay) {
  using Varn::LumoToolkit::UIInputBlocker;
  using Varn::LumoToolkit::UINonDrawingGraphic;
  using Varn::LumoToolkit::UI::UITouchable;
  auto* passThrough = Box("PassThrough", Vec2(0), Vec2(1080, 400), false);
  passThrough->Add<engine::ui::Group>()->blocksInput = false;
  Box("Touchable", Vec2(-300, 0), Vec2(200), false, passThrough)->Add<UITouchable>();
  Box("NonDrawing", Vec2(300, 0), Vec2(200), false, passThrough)->Add<UINonDrawingGraphic>();
  auto* own = Box("OwnGroup", Vec2(0, 600), Vec2(200), false);
  own->Add<UITouchable>();
  own->Add<engine::ui::Group>()->blocksInput = false;
  auto* off = Box("NoHits", Vec2(0, -600), Vec2(200), false);
  off->Add<UITouchable>()->hitTarget = false;
  // Every box gets a blocker, so the answer depends only on whether the box is hit at all. Without
  // it a touchable that was hit would still report unblocked input.
  for (engine::SceneObject* object : {passThrough->Child(0), passThrough->Child(1), own, off})
    object->Add<UIInputBlocker>();
  runtime.Frame();
  struct Case {
    const char* what;
    Vec2 at;  // screen pixels
    bool blocked;
  };
  const Case cases[] = {
      {"a touchable below a group that lets input through", Vec2(240, 960), true},
      {"a touchable whose own group lets input through", Vec2(540, 1560), true},
      {"a non-drawing graphic below a group that lets input through", Vec2(840, 960), false},
      {"a touchable that is no hit target", Vec2(540, 360), false},
  };
  for (const Case& c : cases) EXPECT_EQ(UIUtils::IsInputBlocked(c.at), c.blocked) << c.what;
}

// The handlers are called directly, so no pointer position or hit test is involved. At 60 frames a
// second the first press lasts 0.33 s, short of the 0.5 s needed.
TEST_F(UIUtilsTest, AHoldButtonFiresOncePerLongEnoughPress) {
  auto* object = Box("Hold", Vec2(0), Vec2(200), true);
  auto* hold = object->Add<Varn::LumoToolkit::UI::UIHoldButton>();
  hold->holdDuration = 0.5f;
  int held = 0;
  hold->onHold.Add([&] { ++held; });
  const engine::ui::PointerEvent press;
  hold->OnPress(press);
  runtime.RunFrames(20);  // 1/3 s
  hold->OnRelease(press);
  // These 40 frames add 0.67 s after the release. A timer that kept running would pass 0.5 s here
  // and fire, so the zero count shows that release cancels the hold.
  runtime.RunFrames(40);
  EXPECT_EQ(held, 0);
  hold->OnPress(press);
  runtime.RunFrames(120);  // 2 s: once, not again
  EXPECT_EQ(held, 1);
}

TEST_F(UIUtilsTest, TheOffGraphicShowsWhileItsToggleIsOff) {
  auto* object = Box("Sound", Vec2(0), Vec2(200), true);
  auto* toggle = object->Add<engine::ui::Toggle>();
  toggle->SetIsOnWithoutNotify(false);
  engine::SceneObject* cross = Box("Cross", Vec2(0), Vec2(100), true, object);
  // The object is inactive while the component is added and its graphic set, so the reference is
  // already there when activation brings the component to life.
  object->SetActive(false);
  auto* off = object->Add<Varn::LumoToolkit::UIToggleOffGraphic>();
  SetOffGraphic(*off, cross->Get<engine::ui::Image>());
  object->SetActive(true);
  EXPECT_TRUE(cross->ActiveSelf());
  // The cross is switched through its object's own active flag, the opposite of the toggle's
  // value.
  toggle->SetIsOn(true);
  EXPECT_FALSE(cross->ActiveSelf());
}

TEST_F(UIUtilsTest, AlignmentFollowsTheCameraAndIgnoresPointsBehindIt) {
  auto* eye = engine::SceneObject::Create("Eye");
  eye->Add<engine::Camera>();
  engine::SceneObject* label = Box("Label", Vec2(123, 45), Vec2(50), true);
  auto* rect = label->Get<engine::ui::Rect>();
  runtime.Frame();
  // The camera stands at the origin and looks along +z, so z = -5 lies behind it. The label has to
  // keep its old position, because projecting such a point would give a misleading place on the
  // screen.
  UIUtils::AlignToWorldPosition(Vec3(0, 0, -5), *rect);  // behind the camera
  EXPECT_EQ(label->GetTransform().LocalPosition(), Vec3(123, 45, 0));
  UIUtils::AlignToWorldPosition(Vec3(0, 0, 5), *rect);  // straight ahead: the centre
  EXPECT_LT(glm::length(label->GetTransform().LocalPosition()), 1e-3f);
}

}  // namespace
