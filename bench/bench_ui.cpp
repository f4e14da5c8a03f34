// One UI frame of a screen-sized canvas: 300 rects (60 texts, 4 of them counters whose text
// changes every frame, the rest images: panels with groups, nine-sliced buttons, icons, a
// radial fill) through layout, hit testing and the mesh build. Reports ns_per_frame,
// allocs_per_frame (0 once warm) and text_layouts_per_frame (only the 4 counters), and the
// glyph atlas those texts need: atlas_bytes_headless (texels held with no renderer, 0) and
// atlas_bytes once drawn as a window's renderer draws it.
//
// The glyph atlas of the game's texts: every character of every locale in both faces, drawn.
// Reports atlas_bytes, atlas_glyphs and us_per_glyph (the time to draw one glyph's distances,
// what a window pays the first time a character shows).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/AllocCounter.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/core/Utf8.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Group.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerSystem.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace {

using engine::Vec2;

engine::ui::Rect* AddRect(engine::SceneObject* parent, Vec2 position, Vec2 size) {
  auto* object = engine::SceneObject::Create("r", parent);
  auto* rect = object->Add<engine::ui::Rect>();
  rect->SetOffset(position);
  rect->SetSizeBeyondAnchors(size);
  return rect;
}

}  // namespace

static void BM_UiFrame(benchmark::State& state) {
  engine::Services services;
  engine::Screen::SetSize(1080, 1920);
  engine::Runtime runtime;
  auto* root = engine::SceneObject::Create("Canvas");
  root->Add<engine::ui::Canvas>();
  std::vector<engine::ui::Text*> counters;
  int rects = 0;
  int texts = 0;
  // 20 panels of 15 rects: a group and a nine-sliced background, 4 buttons (2 with labels),
  // a rich text (a counter in one panel of five), 7 icons (one a radial fill).
  for (int p = 0; p < 20; ++p) {
    engine::ui::Rect* panel =
        AddRect(root, Vec2(-400 + (p % 4) * 260, -800 + (p / 4) * 380), Vec2(250, 370));
    panel->Owner().Add<engine::ui::Group>()->alpha = 0.9f;
    auto* background = panel->Owner().Add<engine::ui::Image>();
    background->sprite = const_cast<engine::ui::Sprite*>(&engine::ui::Sprite::RoundedRect());
    background->imageType = engine::ui::ImageType::SLICED;
    ++rects;
    for (int b = 0; b < 4; ++b) {
      engine::ui::Rect* button = AddRect(&panel->Owner(), Vec2(0, -120 + b * 60), Vec2(220, 50));
      button->Owner().Add<engine::ui::Image>()->sprite =
          const_cast<engine::ui::Sprite*>(&engine::ui::Sprite::RoundedRect());
      ++rects;
      if (b >= 2) continue;
      engine::ui::Rect* label = AddRect(&button->Owner(), Vec2(0), Vec2(200, 40));
      auto* text = label->Owner().Add<engine::ui::Text>();
      text->SetText(b == 0 ? "Réglages" : "Магазин Ομάδα");
      text->fontSize = 32;
      text->alignment = engine::ui::TextAlignment::CENTER;
      ++rects;
      ++texts;
    }
    auto* rich =
        AddRect(&panel->Owner(), Vec2(0, 160), Vec2(230, 40))->Owner().Add<engine::ui::RichText>();
    rich->SetText("<b>Best</b> <color=#FFCC00>1200</color>");
    rich->fontSize = 28;
    if (p % 5 == 0) counters.push_back(rich);
    ++rects;
    ++texts;
    for (int i = 0; i < 7; ++i) {
      auto* icon = AddRect(&panel->Owner(), Vec2(-105 + i * 35, 120), Vec2(30))
                       ->Owner()
                       .Add<engine::ui::Image>();
      if (i == 6) {
        icon->imageType = engine::ui::ImageType::FILLED;
        icon->fillMethod = engine::ui::FillMethod::RADIAL_360;
        icon->fillAmount = 0.6f;
      }
      ++rects;
    }
  }
  auto& canvases = runtime.System<engine::ui::CanvasSystem>();
  auto& pointer = runtime.System<engine::ui::PointerSystem>();
  const Vec2 probes[4] = {Vec2(540, 960), Vec2(150, 300), Vec2(900, 1700), Vec2(10, 10)};
  char buffer[32];
  long frame = 0;
  auto step = [&] {
    for (std::size_t i = 0; i < counters.size(); ++i) {
      std::snprintf(buffer, sizeof buffer, "%06ld", (frame * 7 + static_cast<long>(i)) % 1000000);
      counters[i]->SetText(buffer);
    }
    std::size_t hits = 0;
    for (const Vec2& p : probes) hits += pointer.HitAll(p).size();
    canvases.BuildMeshes();
    benchmark::DoNotOptimize(hits);
    ++frame;
  };
  for (int i = 0; i < 200; ++i) step();  // warm: every counter reaches its longest text
  long frames = 0;
  std::int64_t nanoseconds = 0;
  const std::uint64_t layoutsBefore = engine::ui::TextLayout::BuildCount();
  const std::uint64_t before = engine::AllocationCount();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    step();
    nanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now() - start)
                       .count();
    ++frames;
  }
  const double n = static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(engine::AllocationCount() - before) / n;
  state.counters["ns_per_frame"] = static_cast<double>(nanoseconds) / n;
  state.counters["text_layouts_per_frame"] =
      static_cast<double>(engine::ui::TextLayout::BuildCount() - layoutsBefore) / n;
  state.counters["rects"] = rects;
  state.counters["texts"] = texts;
  engine::ui::GlyphAtlas& atlas = engine::ui::Fonts::Get().Atlas();
  state.counters["atlas_bytes_headless"] = static_cast<double>(atlas.Bytes());
  atlas.Rasterize();  // what a window's renderer does before it draws
  state.counters["atlas_bytes"] = static_cast<double>(atlas.Bytes());
}
BENCHMARK(BM_UiFrame)->Iterations(3000);

namespace {

// Every character of the game's locale files.
std::set<char32_t> LocaleCharacters() {
  std::set<char32_t> found;
  const auto walk = [&](const auto& self, const nlohmann::json& node) -> void {
    if (node.is_string()) {
      const std::string& text = node.get_ref<const std::string&>();
      for (std::size_t i = 0; i < text.size();) found.insert(engine::DecodeUtf8(text, i));
    }
    if (node.is_structured())
      for (const auto& child : node) self(self, child);
  };
  for (const auto& entry : std::filesystem::directory_iterator(PUFFBALL_SOURCE_ASSETS "/locales")) {
    std::ifstream in(entry.path());
    walk(walk, nlohmann::json::parse(in, nullptr, false));
  }
  for (char32_t c = U' '; c < 0x7F; ++c) found.insert(c);  // numbers and typed text
  return found;
}

}  // namespace

static void BM_GameGlyphAtlas(benchmark::State& state) {
  const std::set<char32_t> characters = LocaleCharacters();
  const engine::ui::Fonts& fonts = engine::ui::Fonts::Get();
  double bytes = 0, glyphs = 0, microseconds = 0;
  for (auto _ : state) {
    engine::ui::GlyphAtlas atlas;
    for (const engine::ui::Font* face : {&fonts.Regular(), &fonts.BoldFace()})
      for (char32_t c : characters) atlas.Place(face->GetGlyph(c));
    const auto start = std::chrono::steady_clock::now();
    atlas.Rasterize();
    microseconds +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    bytes = static_cast<double>(atlas.Bytes());
    glyphs = atlas.Count();
  }
  state.counters["atlas_bytes"] = bytes;
  state.counters["atlas_glyphs"] = glyphs;
  state.counters["us_per_glyph"] = microseconds / static_cast<double>(state.iterations()) / glyphs;
}
BENCHMARK(BM_GameGlyphAtlas)->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
