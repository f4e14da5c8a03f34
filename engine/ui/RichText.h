#pragma once

#include "engine/ui/Text.h"

namespace engine::ui {

/// Text with inline tags (`<b>`, `<i>`, `<color=#RRGGBB[AA]>`, `<size=N>`, `<br>`) and a
/// character spacing, on the same font system as Text.
class RichText final : public Text {
  ENGINE_TYPE(RichText)

 public:
  /// Canvas units added after each character.
  float characterSpacing = 0.0f;
  /// Off shows tags as typed (a text field's display).
  bool parseTags = true;

 protected:
  bool ParsesTags() const override { return parseTags; }
  float CharacterSpacing() const override { return characterSpacing; }
};

}  // namespace engine::ui
