/*
 * Keeps a laid-out copy of the text in step with its fields. Measuring, caret placement and
 * drawing all pass through Refresh, which parses and lays out again only what has changed. The
 * layout measures down from the rect's top, so positions are flipped into the rect's local space
 * on the way out.
 */
#include "engine/ui/Text.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/assets/ContentChecks.h"
#include "engine/core/Log.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextParser.h"

namespace engine::ui {
namespace {

const bool kTextChecked = ContentChecks::Add<Text>([](const Text& text, CheckReport& report) {
  if (!Fonts::Get().Find(text.FontName()))
    report.Add("/font", "unknown font '" + text.FontName() + "' (DejaVuSans, DejaVuSans-Bold)");
});

}  // namespace

TextSettings Text::Settings() {
  // The font is looked up again only when its name changes, so the warning below comes once per
  // change and not on every frame.
  if (!resolved_ || resolvedName_ != font_) {
    resolvedName_ = font_;
    resolved_ = Fonts::Get().Find(font_);
    if (!resolved_) {
      Log::Warning("Unknown font '" + font_ + "'; drawing with " + std::string(Fonts::kRegular),
                   &Owner());
      resolved_ = &Fonts::Get().Regular();
    }
  }
  TextSettings s;
  s.font = resolved_;
  s.size = fontSize;
  s.alignment = alignment;
  s.lineSpacing = lineSpacing;
  s.wrap = wrap;
  s.overflowVertically = overflowVertically;
  s.bestFit = bestFit;
  s.minSize = minSize;
  s.maxSize = maxSize;
  s.characterSpacing = CharacterSpacing();
  return s;
}

// True when the layout was rebuilt, which ContentChanged passes on as its answer.
bool Text::Refresh() {
  const TextSettings settings = Settings();
  const Vec2 rect = GetRect().Size();
  const bool tags = ParsesTags();
  // laid_ forces the first build: an empty text would otherwise equal the empty laidText_.
  const bool textChanged = !laid_ || laidText_ != text_ || laidTags_ != tags;
  if (!textChanged && settings == laidSettings_ && rect == laidRect_) return false;
  // A new size or rect alone reuses chars_ and skips the parsing.
  if (textChanged) {
    laidText_.assign(text_);
    laidTags_ = tags;
    ParseText(text_, tags, chars_);
  }
  laidSettings_ = settings;
  laidRect_ = rect;
  laid_ = true;
  layout_.Build(chars_, settings, rect);
  return true;
}

bool Text::ContentChanged() {
  return Refresh();
}

const TextLayout& Text::Layout() {
  Refresh();
  return layout_;
}

Vec2 Text::LaidOutSize() {
  return Layout().Size();
}

Vec2 Text::PreferredSize() {
  // Brings chars_ and laidSettings_ up to date before they are borrowed.
  Refresh();
  TextSettings unbounded = laidSettings_;
  unbounded.wrap = false;
  unbounded.bestFit = false;
  unbounded.overflowVertically = true;
  // A separate layout leaves layout_ fitted to the rect. The result is not kept, so each call lays
  // the text out anew.
  TextLayout measure;
  measure.Build(chars_, unbounded, Vec2(0.0f));
  return measure.Size();
}

float Text::UsedFontSize() {
  return Layout().UsedSize();
}

Vec2 Text::CaretLocalPosition(int index, float& height) {
  const Vec2 fromTop = Layout().CaretPosition(index, height);
  const Box box = GetRect().LocalRect();
  // With the box's top at 50, a caret bottom 30 below it lies at y = 20.
  return Vec2(box.min.x + fromTop.x, box.Max().y - fromTop.y);
}

void Text::Populate(Mesh& mesh, Colour color) {
  Refresh();
  mesh.SetTexture(&Fonts::Get().GetTexture());
  const Box box = GetRect().LocalRect();
  // Alpha goes separately as well, so characters with a colour from a tag still fade with the
  // text.
  layout_.AddQuads(mesh, Vec2(box.min.x, box.Max().y), PackColor(color), color.w);
}

}  // namespace engine::ui

ENGINE_FIELDS(engine::ui::Text, engine::ui::Visual) {
  using engine::ui::Text;
  t.Field("text", &Text::text_);
  t.Field("font", &Text::font_);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("lineSpacing", &Text::lineSpacing);
  t.Field("wrap", &Text::wrap);
  t.Field("overflowVertically", &Text::overflowVertically);
  t.Field("bestFit", &Text::bestFit);
  t.Field("minSize", &Text::minSize);
  t.Field("maxSize", &Text::maxSize);
}

// RichText is defined wholly in its header, so its field table stands here beside its base's.
ENGINE_FIELDS(engine::ui::RichText, engine::ui::Text) {
  using engine::ui::RichText;
  t.Field("characterSpacing", &RichText::characterSpacing);
  t.Field("parseTags", &RichText::parseTags);
}
