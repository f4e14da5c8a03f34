#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/TextLayout.h"
#include "engine/ui/TextStyle.h"
#include "engine/ui/Visual.h"

namespace engine::ui {

/// The UI's plain text: UTF-8 in one font, size and colour, aligned in its rect, wrapped or
/// not, truncated below the rect or not, optionally at the largest size that fits. Laid out
/// again only when its text, settings or rect size changed.
class Text : public Visual {
  ENGINE_TYPE(Text)

 public:
  /// UTF-8.
  const std::string& GetText() const { return text_; }
  void SetText(std::string_view text) { text_.assign(text.data(), text.size()); }
  /// A face name of Fonts ("DejaVuSans", "DejaVuSans-Bold"); an unknown one draws with the
  /// regular face, with one warning.
  const std::string& FontName() const { return font_; }
  void SetFontName(std::string_view name) { font_ = std::string(name); }

  /// Canvas units.
  float fontSize = 40.0f;
  TextAlignment alignment = TextAlignment::TOP_LEFT;
  float lineSpacing = 1.0f;
  bool wrap = true;
  bool overflowVertically = false;
  bool bestFit = false;
  float minSize = 10.0f;
  float maxSize = 40.0f;

  /// Width of the widest line and height of all lines as laid out now, canvas units.
  Vec2 LaidOutSize();
  /// The size unconstrained by the rect's width: one line per line break.
  Vec2 PreferredSize();
  /// The font size used (best fit's choice).
  float UsedFontSize();
  /// The layout as it stands now.
  const TextLayout& Layout();
  /// Caret before character `index` (code points of what is shown), in the rect's local
  /// space: the bottom of the caret, and its height in `height`.
  Vec2 CaretLocalPosition(int index, float& height);

 protected:
  /// Whether inline tags are read; RichText turns this on.
  virtual bool ParsesTags() const { return false; }
  virtual float CharacterSpacing() const { return 0.0f; }
  void Populate(Mesh& mesh, Colour color) override;
  bool ContentChanged() override;

 private:
  TextSettings Settings();
  bool Refresh();

  std::string text_;
  std::string font_{"DejaVuSans"};

  std::string laidText_;
  TextSettings laidSettings_;
  Vec2 laidRect_{-1.0f};
  bool laidTags_ = false;
  bool laid_ = false;
  std::string resolvedName_;
  const Font* resolved_ = nullptr;
  std::vector<StyledChar> chars_;
  TextLayout layout_;
};

}  // namespace engine::ui
