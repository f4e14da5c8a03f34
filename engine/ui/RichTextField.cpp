/*
 * Edits one UTF-8 string through a caret counted in code points. Typed characters and deletions
 * change the string, then pass through Changed, which rebuilds what is shown before raising
 * onValueChanged. OnFrame drives an edit: typed text first, then key presses, then repeats, and
 * the caret is placed last so that it sits against the final text. Focus and EndEdit bracket an
 * edit, and outside it Type and PressKey do nothing.
 */
#include "engine/ui/RichTextField.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Utf8.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerSystem.h"
#include "engine/ui/RichText.h"

namespace engine::ui {
namespace {
constexpr double kRepeatDelay = 0.5;      // real seconds a key is held before it repeats
constexpr double kRepeatInterval = 0.05;  // real seconds between repeats
}  // namespace

void RichTextField::SetText(std::string_view text) {
  // The limit counts code points, so the cut never splits a character: "héllo" with a limit of 2
  // keeps "hé", which is three bytes.
  if (characterLimit > 0 && CodepointCount(text) > characterLimit)
    text = text.substr(0, ByteOffset(text, characterLimit));
  // Compared after the cut, so a long text whose kept part equals the current one moves no caret
  // and raises no event.
  if (text == text_) return;
  text_.assign(text.data(), text.size());
  caret_ = CodepointCount(text_);
  Changed();
}

void RichTextField::Changed() {
  Show();
  onValueChanged.Invoke(text_);
}

void RichTextField::Show() {
  const int count = CodepointCount(text_);
  // Type and PressKey turn caret_ into byte offsets, so it has to stay within 0..count.
  caret_ = std::clamp(caret_, 0, count);
  if (password)
    shown_.assign(static_cast<std::size_t>(count), '*');
  else
    shown_.assign(text_);
  if (Text* text = textComponent.TryGet()) {
    // With tags read, a typed "<b>" would vanish from the layout and caret_ would no longer match
    // the character index there.
    if (auto* rich = dynamic_cast<RichText*>(text)) rich->parseTags = false;
    text->SetText(shown_);
  }
  if (Visual* p = placeholder.TryGet()) p->SetEnabled(text_.empty());
}

void RichTextField::OnCreate() {
  Control::OnCreate();
  // Show rather than Changed: the starting text raises no onValueChanged.
  caret_ = CodepointCount(text_);
  Show();
}

void RichTextField::Focus() {
  // A tap on a field already being edited returns here, so the caret stays where it was.
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  focusTime_ = GetClock().RealNow();
  caret_ = CodepointCount(text_);
  // Holding the selection is what brings OnDeselected, and so the end of the edit, when something
  // else is selected.
  if (Runtime* runtime = Owner().GetScene().GetRuntime())
    if (auto* pointer = runtime->FindSystem<PointerSystem>()) pointer->SetSelected(&Owner());
  PlaceCaret();
}

void RichTextField::EndEdit() {
  if (!focused_) return;
  // Cleared before the event, so an EndEdit reached again from a listener returns at once and
  // onEndEdit is raised once per edit.
  focused_ = false;
  PlaceCaret();
  onEndEdit.Invoke(text_);
}

void RichTextField::Type(char32_t codepoint) {
  // Control characters are dropped: Backspace, Delete and Return act through PressKey, and a line
  // break or tab cannot be typed in.
  if (!focused_ || codepoint < 0x20 || codepoint == 0x7F) return;
  if (characterLimit > 0 && CodepointCount(text_) >= characterLimit) return;
  std::string bytes;
  AppendUtf8(codepoint, bytes);
  // The caret becomes a byte offset: in "éa", caret 1 is byte 2.
  text_.insert(ByteOffset(text_, caret_), bytes);
  ++caret_;
  Changed();
}

void RichTextField::PressKey(Key key) {
  if (!focused_) return;
  const int count = CodepointCount(text_);
  switch (key) {
    case Key::BACKSPACE:
      if (caret_ == 0) return;
      // Removes every byte of the character before the caret: in "aé" with caret 2, offsets 1 and
      // 3 give two bytes.
      text_.erase(ByteOffset(text_, caret_ - 1),
                  ByteOffset(text_, caret_) - ByteOffset(text_, caret_ - 1));
      --caret_;
      return Changed();
    case Key::DELETE:
      if (caret_ >= count) return;
      // The caret keeps its index; the following text closes up to it.
      text_.erase(ByteOffset(text_, caret_),
                  ByteOffset(text_, caret_ + 1) - ByteOffset(text_, caret_));
      return Changed();
    case Key::LEFT:
      caret_ = std::max(0, caret_ - 1);
      break;
    case Key::RIGHT:
      caret_ = std::min(count, caret_ + 1);
      break;
    case Key::HOME:
      caret_ = 0;
      break;
    case Key::END:
      caret_ = count;
      break;
    case Key::RETURN:
      return EndEdit();
    default:
      return;
  }
  focusTime_ = GetClock().RealNow();  // the caret shows at once after a move
}

void RichTextField::OnFrame() {
  Control::OnFrame();
  if (!focused_) return;
  // A field that stops being interactable in mid-edit still raises onEndEdit.
  if (!IsInteractable()) return EndEdit();
  if (const InputSystem* input = GetRuntime().FindSystem<InputSystem>()) {
    // Typed text goes in before the keys, so characters arriving in the same frame as Return are
    // part of the ended edit.
    for (char32_t c : input->TypedText()) Type(c);
    // Return comes last so that the other keys of the frame act before the edit ends.
    static constexpr Key kKeys[] = {Key::BACKSPACE, Key::DELETE, Key::LEFT,  Key::RIGHT,
                                    Key::HOME,      Key::END,    Key::RETURN};
    for (Key key : kKeys) {
      // focused_ is tested on each pass because a listener run by PressKey may end the edit.
      if (!focused_ || !input->KeyDown(key)) continue;
      PressKey(key);
      repeatKey_ = key == Key::RETURN ? Key::NONE : key;
      repeatAt_ = GetClock().RealNow() + kRepeatDelay;
    }
    // A held editing key repeats, as on any keyboard.
    if (repeatKey_ != Key::NONE && !input->KeyHeld(repeatKey_)) repeatKey_ = Key::NONE;
    // Steps from the due time, not from now, so a slow frame catches up: due at 1.00 and now 1.12
    // gives presses for 1.00, 1.05 and 1.10, with the next due at 1.15.
    while (focused_ && repeatKey_ != Key::NONE && GetClock().RealNow() >= repeatAt_) {
      PressKey(repeatKey_);
      repeatAt_ += kRepeatInterval;
    }
  }
  PlaceCaret();
}

// The caret is a child image of the text component, made on first focus.
void RichTextField::PlaceCaret() {
  Text* text = textComponent.TryGet();
  SceneObject* caret = caretObject_.TryGet();
  if (!text) return;
  if (!caret) {
    if (!focused_) return;
    caret = SceneObject::Create("Caret", &text->Owner());
    caretObject_ = caret;
    caret->Add<Rect>();
    auto* image = caret->Add<Image>();
    image->hitTarget = false;
  }
  const double shownFor = GetClock().RealNow() - focusTime_;
  // At the default rate of 0.85 a cycle lasts about 1.18 s, with the caret on for the first half.
  // Resetting focusTime_ restarts the cycle in its visible half.
  const bool blinkOn = caretBlinkRate <= 0.0f || std::fmod(shownFor * caretBlinkRate, 1.0) < 0.5;
  caret->SetActive(focused_ && blinkOn);
  if (!focused_) return;
  float height = 0.0f;
  const Vec2 at = text->CaretLocalPosition(caret_, height);
  Rect* rect = caret->Get<Rect>();
  // Both anchors sit on the text's pivot, so the offset counts from there and the size below is
  // the caret's full size. The bottom-centre pivot centres the caret's width on the gap between
  // characters.
  rect->SetAnchors(text->GetRect().Pivot(), text->GetRect().Pivot());
  rect->SetPivot(Vec2(0.5f, 0.0f));
  rect->SetOffset(at);
  rect->SetSizeBeyondAnchors(Vec2(caretWidth, height));
  caret->Get<Image>()->color = caretColor;
}

void RichTextField::OnDisabled() {
  Control::OnDisabled();
  if (focused_) EndEdit();
}

// Also reached after Return has ended the edit; EndEdit then does nothing.
void RichTextField::OnDeselected() {
  EndEdit();
}

void RichTextField::Clicked(const PointerEvent&) {
  Focus();
}

}  // namespace engine::ui

ENGINE_FIELDS(engine::ui::RichTextField, engine::ui::Control) {
  using engine::ui::RichTextField;
  t.Field("text", &RichTextField::text_);
  t.Field("textComponent", &RichTextField::textComponent);
  t.Field("placeholder", &RichTextField::placeholder);
  t.Field("characterLimit", &RichTextField::characterLimit);
  t.Field("password", &RichTextField::password);
  t.Field("caretColor", &RichTextField::caretColor);
  t.Field("caretWidth", &RichTextField::caretWidth);
  t.Field("caretBlinkRate", &RichTextField::caretBlinkRate);
  t.Field("onValueChanged", &RichTextField::onValueChanged);
  t.Field("onEndEdit", &RichTextField::onEndEdit);
  t.Method("Focus", &RichTextField::Focus);
  t.Method("EndEdit", &RichTextField::EndEdit);
}
