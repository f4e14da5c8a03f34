#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace Varn::LumoToolkit {

/// Puts one string into any number of texts of both kinds, the plain ones and the rich ones.
/// With autoFind, the texts are those at or below its object that are active when it first
/// runs (the authored lists are replaced then); texts added or activated later are not
/// written.
class TextWrapper : public engine::Component {
  ENGINE_TYPE(TextWrapper)

 public:
  /// Plain texts written to.
  std::vector<engine::Ref<engine::ui::Text>> uiTexts;
  /// Rich texts written to.
  std::vector<engine::Ref<engine::ui::RichText>> tmTexts;

  /// The last text given.
  const std::string& Text() const { return _text; }
  /// Writes `value` to every rich text, then every plain text, in list order.
  void SetText(std::string_view value);

 protected:
  void OnCreate() override;

 private:
  void AutoFind();

  bool autoFind = true;
  bool autoFindDone = false;
  std::string _text;
};

}  // namespace Varn::LumoToolkit
