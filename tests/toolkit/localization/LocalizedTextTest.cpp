/*
 * Checks that a label follows both the manager's language and its own key, and that label and
 * manager can be destroyed in either order. TextWorld sets up a running manager with one English
 * and one French locale, and AddLabel puts labels beside it. A label first writes its text in
 * Frame(); after that, SetLanguage and ChangeKey show in the text at once, without another frame.
 */
#include "toolkit/localization/LocalizedText.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "toolkit/localization/LocalizationManager.h"

namespace toolkit_tests {
namespace {

using engine::DeviceLanguage;
using Varn::LumoToolkit::TextWrapper;
using Varn::LumoToolkit::Localization::LocaleDef;
using Varn::LumoToolkit::Localization::LocalesList;
using Varn::LumoToolkit::Localization::LocalizationManager;
using Varn::LumoToolkit::Localization::LocalizedText;

struct TextWorld {
  engine::Runtime runtime;
  LocaleDef en, fr;
  LocalesList list;
  LocalizationManager* manager = nullptr;

  TextWorld() {
    en.language = DeviceLanguage::English;
    en.keys.Add("menu.play", "PLAY");
    fr.language = DeviceLanguage::French;
    fr.keys.Add("menu.play", "JOUER");
    list.locales = {&en, &fr};
    // Created inactive and switched on only after localesList is set, so that the locales are in
    // place when the manager wakes. AddLabel does the same with the key.
    auto* holder = engine::SceneObject::Create("Localization", nullptr, false);
    manager = holder->Add<LocalizationManager>();
    manager->localesList = &list;
    holder->SetActive(true);
    manager->SetLanguage(DeviceLanguage::English);
  }

  // A label with a plain text, its wrapper and a localised text of `key`.
  std::pair<LocalizedText*, engine::ui::Text*> AddLabel(const std::string& key) {
    auto* object = engine::SceneObject::Create("Label", nullptr, false);
    auto* text = object->Add<engine::ui::Text>();
    object->Add<TextWrapper>();
    auto* localized = object->Add<LocalizedText>();
    localized->key = key;
    object->SetActive(true);
    return {localized, text};
  }
};

TEST(LocalizedText, WritesItsKeyWhenItStartsAndAfterEveryChange) {
  TextWorld w;
  auto [localized, text] = w.AddLabel("menu.play");
  EXPECT_EQ(text->GetText(), "");  // nothing before it starts
  w.runtime.Frame();
  EXPECT_EQ(text->GetText(), "PLAY");
  w.manager->SetLanguage(DeviceLanguage::French);
  EXPECT_EQ(text->GetText(), "JOUER");

  // Neither locale holds menu.quit, so the key itself is shown between # marks.
  localized->ChangeKey("menu.quit");
  EXPECT_EQ(text->GetText(), "#menu.quit#");
  localized->ChangeKey("");
  EXPECT_EQ(text->GetText(), "");
  w.manager->SetLanguage(DeviceLanguage::English);
  EXPECT_EQ(text->GetText(), "");
}

TEST(LocalizedText, EitherMayGoFirst) {
  TextWorld w;
  auto [localized, text] = w.AddLabel("menu.play");
  w.runtime.Frame();
  engine::DestroyNow(&localized->Owner());
  w.manager->SetLanguage(DeviceLanguage::French);  // no listener left behind

  auto [second, secondText] = w.AddLabel("menu.play");
  w.runtime.Frame();
  EXPECT_EQ(secondText->GetText(), "JOUER");
  // Now the manager goes first, and the label's teardown has to cope with a manager that is
  // already gone.
  engine::DestroyNow(&w.manager->Owner());
  engine::DestroyNow(&second->Owner());
}

}  // namespace
}  // namespace toolkit_tests
