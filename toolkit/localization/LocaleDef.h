#pragma once

#include <string>

#include "engine/assets/Asset.h"
#include "engine/platform/DeviceLanguage.h"
#include "toolkit/persistence/SerializableDictionary.h"

namespace Varn::LumoToolkit::Localization {

/// One locale: the device language it serves, a short code for the language strip, and the
/// texts by key (compared exactly, case-sensitive). A configuration asset.
class LocaleDef : public engine::Asset {
 public:
  /// Key to text; stored as two parallel lists.
  class KeysDic : public Persistence::SerializableDictionary<std::string, std::string> {};

  /// The device language this locale serves.
  engine::DeviceLanguage language = engine::DeviceLanguage::English;
  /// Short code shown on the language strip ("EN").
  std::string languageCode;
  /// Key to text.
  KeysDic keys;

  /// Makes this locale current on the LocalizationManager singleton, listed or not, and
  /// raises its OnLangChanged; nothing without a singleton. An authoring command.
  void Test();
};

}  // namespace Varn::LumoToolkit::Localization
