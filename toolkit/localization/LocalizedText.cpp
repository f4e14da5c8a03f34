/*
 * Keeps one text widget in step with the current locale: starting writes the text and subscribes
 * to the manager's language event, each event or key change writes it again, and destruction
 * unsubscribes.
 */
#include "toolkit/localization/LocalizedText.h"

#include "engine/assets/TypeRegistry.h"

#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace Varn::LumoToolkit::Localization {

void LocalizedText::OnCreate() {
  text = Get<TextWrapper>();
}

void LocalizedText::OnStart() {
  ApplyLocalization();
  if (LocalizationManager* manager = LocalizationManager::Instance().TryGet()) {
    // A handle, not `this`: the text and the manager may go in either order.
    listener_ = manager->OnLangChanged.Add([self = engine::Ref<LocalizedText>(this)] {
      if (self) self->ApplyLocalization();
    });
    // Remembers which manager issued listener_, so OnDestroyed removes the id from that one,
    // whatever Instance() gives by then.
    manager_ = manager;
  }
}

void LocalizedText::OnDestroyed() {
  if (LocalizationManager* manager = manager_.TryGet()) manager->OnLangChanged.Remove(listener_);
  manager_ = nullptr;
}

void LocalizedText::ApplyLocalization() {
  if (key.empty()) {
    SetText("");
    return;
  }
  const auto& manager = LocalizationManager::Instance();
  // Without a manager the locale is null, and a non-empty key shows as "#####".
  SetText(LocalizationUtils::Localize(manager ? manager->CurrentLocale() : nullptr, key));
}

void LocalizedText::ChangeKey(const std::string& newKey) {
  key.assign(newKey);
  ApplyLocalization();
}

void LocalizedText::SetText(std::string_view content) {
  // With no live TextWrapper the write is dropped.
  if (TextWrapper* wrapper = text.TryGet()) wrapper->SetText(content);
}

}  // namespace Varn::LumoToolkit::Localization

ENGINE_FIELDS(Varn::LumoToolkit::Localization::LocalizedText, engine::Component) {
  using Varn::LumoToolkit::Localization::LocalizedText;
  t.Field("key", &LocalizedText::key);
  t.Method("ChangeKey", &LocalizedText::ChangeKey);
}
