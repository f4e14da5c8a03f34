#pragma once

#include <string>
#include <string_view>

#include "engine/assets/BoundEvent.h"
#include "engine/input/Key.h"
#include "engine/ui/Control.h"

namespace engine::ui {

class Text;
class Rect;

/// A one-field text editor: a tap focuses it; while focused it takes typed characters and
/// Backspace, Delete, Left, Right, Home and End (held ones repeat), shows a blinking caret, and
/// Return (or a press elsewhere) ends the edit. `textComponent` shows the text (stars in password
/// mode), `placeholder` shows while it is empty. `characterLimit` code points, 0 for none.
class RichTextField final : public Control, public SelectHandler {
  ENGINE_TYPE(RichTextField)

 public:
  /// Shows the text; a RichText there has its tags switched off.
  Ref<Text> textComponent;
  /// Enabled while the text is empty.
  Ref<class Visual> placeholder;
  int characterLimit = 0;
  /// Shows one `*` per character.
  bool password = false;
  Colour caretColor{0.2f, 0.2f, 0.2f, 1.0f};
  /// Canvas units.
  float caretWidth = 4.0f;
  /// Blinks per second; 0 keeps the caret on.
  float caretBlinkRate = 0.85f;
  /// The text after each edit.
  BoundEvent<std::string> onValueChanged;
  /// The text when an edit ends.
  BoundEvent<std::string> onEndEdit;

  /// UTF-8.
  const std::string& GetText() const { return text_; }
  /// Sets the text (cut to the limit; the caret moves to its end), raising onValueChanged
  /// when it changed.
  void SetText(std::string_view text);
  /// What the text component shows.
  const std::string& ShownText() const { return shown_; }
  bool IsFocused() const { return focused_; }
  /// Caret position in code points from the start.
  int CaretIndex() const { return caret_; }
  /// Starts editing, caret at the end.
  void Focus();
  /// Ends editing and raises onEndEdit; nothing when not focused.
  void EndEdit();
  /// While focused: inserts a typed character at the caret.
  void Type(char32_t codepoint);
  /// While focused: an editing key.
  void PressKey(Key key);

  void OnCreate() override;
  void OnFrame() override;
  void OnDisabled() override;
  void OnSelected() override {}
  void OnDeselected() override;

 protected:
  void Clicked(const PointerEvent& event) override;

 private:
  void Changed();
  void Show();
  void PlaceCaret();

  std::string text_;
  std::string shown_;
  int caret_ = 0;
  bool focused_ = false;
  double focusTime_ = 0.0;
  Ref<SceneObject> caretObject_;
  Key repeatKey_ = Key::NONE;
  double repeatAt_ = 0.0;
};

}  // namespace engine::ui
