#pragma once

#include <string>
#include <string_view>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "toolkit/ui/TextWrapper.h"

namespace Varn::LumoToolkit::Localization {

class LocalizationManager;

/// Writes the current locale's text of `key` to the TextWrapper on its object when it starts
/// and after every locale change.
class LocalizedText : public engine::Component {
  ENGINE_TYPE(LocalizedText)

 public:
  /// The text key; empty writes the empty string.
  std::string key;
  /// Where the text goes: the TextWrapper on the same object, found when created.
  engine::Ref<TextWrapper> text;

  /// Writes the text of `key` in the singleton's current locale.
  void ApplyLocalization();
  /// Stores `newKey`, then writes its text.
  void ChangeKey(const std::string& newKey);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void SetText(std::string_view content);

  engine::Ref<LocalizationManager> manager_;  // whose OnLangChanged is listened to
  engine::ListenerId listener_ = 0;
};

}  // namespace Varn::LumoToolkit::Localization
