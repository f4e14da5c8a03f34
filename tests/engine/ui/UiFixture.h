#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

namespace uitest {

/// A runtime with one canvas on a screen of the given size (restored afterwards).
struct UiWorld {
  explicit UiWorld(int width = 1080, int height = 1920) {
    engine::Screen::SetSize(width, height);
    canvasObject = engine::SceneObject::Create("Canvas");
    canvas = canvasObject->Add<engine::ui::Canvas>();
  }

  /// A rect under `parent` (the canvas when null) placed by anchors, pivot, position, size.
  engine::ui::Rect* AddRect(const std::string& name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                            engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 extra,
                            engine::SceneObject* parent = nullptr) {
    auto* object = engine::SceneObject::Create(name, parent ? parent : canvasObject);
    auto* rect = object->Add<engine::ui::Rect>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetOffset(position);
    rect->SetSizeBeyondAnchors(extra);
    return rect;
  }

  /// An image filling a centred box of `size` at `position` (canvas units from the centre).
  engine::ui::Image* AddImage(const std::string& name, engine::Vec2 position, engine::Vec2 size,
                              engine::SceneObject* parent = nullptr) {
    engine::ui::Rect* rect = AddRect(name, engine::Vec2(0.5f), engine::Vec2(0.5f),
                                     engine::Vec2(0.5f), position, size, parent);
    return rect->Owner().Add<engine::ui::Image>();
  }
  engine::Runtime runtime;
  engine::SceneObject* canvasObject = nullptr;
  engine::ui::Canvas* canvas = nullptr;
};

inline ::testing::AssertionResult Near(engine::Vec2 a, engine::Vec2 b, float tolerance = 1e-3f) {
  if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

}  // namespace uitest
