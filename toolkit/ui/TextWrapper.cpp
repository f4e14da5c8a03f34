#include "toolkit/ui/TextWrapper.h"

#include "engine/assets/TypeRegistry.h"

#include <type_traits>

#include "engine/core/SceneObject.h"

namespace Varn::LumoToolkit {
namespace {

// The texts at or below `root` on objects active by their own flags; plain ones leave out
// the rich texts, which are a kind of plain text.
template <class T>
void FindActive(const engine::SceneObject& root, std::vector<engine::Ref<T>>& out) {
  std::vector<T*> found;
  root.FindAllDown(found, false);
  out.clear();
  for (T* text : found) {
    if constexpr (std::is_same_v<T, engine::ui::Text>) {
      if (dynamic_cast<engine::ui::RichText*>(text)) continue;
    }
    out.emplace_back(text);
  }
}

}  // namespace

void TextWrapper::OnCreate() {
  AutoFind();
}

void TextWrapper::AutoFind() {
  if (!autoFind || autoFindDone) return;
  FindActive(Owner(), uiTexts);
  FindActive(Owner(), tmTexts);
  autoFindDone = true;
}

void TextWrapper::SetText(std::string_view value) {
  _text.assign(value);
  AutoFind();
  for (const auto& text : tmTexts)
    if (text) text->SetText(_text);
  for (const auto& text : uiTexts)
    if (text) text->SetText(_text);
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::TextWrapper, engine::Component) {
  using Varn::LumoToolkit::TextWrapper;
  t.Field("autoFind", &TextWrapper::autoFind);
  t.Field("uiTexts", &TextWrapper::uiTexts);
  t.Field("tmTexts", &TextWrapper::tmTexts);
}
