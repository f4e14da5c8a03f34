#include "toolkit/ui/UIIncrementableGauge.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace toolkit_tests {
namespace {

using Varn::LumoToolkit::UI::UIIncrementableGauge;

// Private authored settings go in through the field table, as a scene file would put them.
template <class V>
void SetField(UIIncrementableGauge& gauge, const char* name, V value) {
  const auto* info = engine::TypeRegistry::Instance().Find<UIIncrementableGauge>();
  info->FindField(name)->As<V>(&gauge) = value;
}

// A gauge with an image fill and a rect whose upper anchor follows on x; frames of 0.1 s.
struct GaugeWorld {
  engine::Runtime runtime{engine::RuntimeOptions{0.1}};
  UIIncrementableGauge* gauge = nullptr;
  engine::ui::Image* image = nullptr;
  engine::ui::Rect* bar = nullptr;

  explicit GaugeWorld(bool smooth) {
    auto* canvas = engine::SceneObject::Create("Canvas");
    canvas->Add<engine::ui::Canvas>();
    auto* barObject = engine::SceneObject::Create("Bar", canvas);
    bar = barObject->Add<engine::ui::Rect>();
    image = barObject->Add<engine::ui::Image>();
    auto* holder = engine::SceneObject::Create("Gauge", canvas, false);
    gauge = holder->Add<UIIncrementableGauge>();
    gauge->gaugeRect = bar;
    SetField(*gauge, "gaugeImage", engine::Ref<engine::ui::Image>(image));
    SetField(*gauge, "x", true);
    SetField(*gauge, "imageMaxFillRatio", 0.5f);
    SetField(*gauge, "incSpeed", 2.0f);
    SetField(*gauge, "levelincSpeed", 5.0f);
    SetField(*gauge, "smoothLevelUp", smooth);
    SetField(*gauge, "smoothLevelDown", smooth);
    holder->SetActive(true);
  }

  // (level, value) after each of `frames` frames.
  std::vector<std::pair<int, float>> Run(int frames) {
    std::vector<std::pair<int, float>> seen;
    for (int i = 0; i < frames; ++i) {
      runtime.Frame();
      seen.emplace_back(gauge->CurrentLevel(), gauge->CurrentValue());
    }
    return seen;
  }
};

void ExpectPath(const std::vector<std::pair<int, float>>& seen,
                const std::vector<std::pair<int, float>>& expected) {
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].first, expected[i].first);
    EXPECT_NEAR(seen[i].second, expected[i].second, 1e-4f);
  }
}

TEST(UIIncrementableGauge, SmoothLevelUpSweepsEachLevelThenRisesToTheTarget) {
  GaugeWorld w(true);
  w.gauge->SetTargetValue(0.4f, 2);
  // 0.5 per frame to full, restart at 0 in the next level, then 0.2 per frame to 0.4.
  ExpectPath(w.Run(7),
             {{0, 0.5f}, {1, 0.0f}, {1, 0.5f}, {2, 0.0f}, {2, 0.2f}, {2, 0.4f}, {2, 0.4f}});
  EXPECT_NEAR(w.image->fillAmount, 0.2f, 1e-4f);
  EXPECT_NEAR(w.bar->AnchorMax().x, 0.4f, 1e-4f);
}

TEST(UIIncrementableGauge, JumpsLevelsWithoutSmoothing) {
  GaugeWorld w(false);
  w.gauge->QuickResetToLevel(3, 0.6f);
  w.gauge->SetTargetValue(0.3f, 1);
  // One level per frame, showing the target fill, then nothing left to do.
  ExpectPath(w.Run(3), {{2, 0.3f}, {1, 0.3f}, {1, 0.3f}});
}

TEST(UIIncrementableGauge, QuickResetShowsAFullGaugeForAValueAboveOne) {
  GaugeWorld w(true);
  w.gauge->QuickResetToLevel(2, 1.5f);
  EXPECT_FLOAT_EQ(w.gauge->CurrentValue(), 1.5f);
  EXPECT_FLOAT_EQ(w.image->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(w.bar->AnchorMax().x, 1.0f);
  // The target is clamped; the value falls towards it at decSpeed (1 per second).
  w.gauge->SetTargetValue(7.0f, 2);
  ExpectPath(w.Run(6), {{2, 1.4f}, {2, 1.3f}, {2, 1.2f}, {2, 1.1f}, {2, 1.0f}, {2, 1.0f}});
}

}  // namespace
}  // namespace toolkit_tests
