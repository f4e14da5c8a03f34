// The language strip drawn with the debug GUI: a device test, since it needs Dear ImGui.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/ImGuiWidgets.h"
#include "engine/platform/App.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"

namespace toolkit_tests {
namespace {

using engine::DeviceLanguage;
using Varn::LumoToolkit::Localization::LocaleDef;
using Varn::LumoToolkit::Localization::LocalesList;
using Varn::LumoToolkit::Localization::LocalizationManager;

std::unique_ptr<LocaleDef> MakeLocale(DeviceLanguage language, const std::string& code,
                                      std::vector<std::pair<std::string, std::string>> texts) {
  auto locale = std::make_unique<LocaleDef>();
  locale->language = language;
  locale->languageCode = code;
  for (auto& [key, text] : texts) locale->keys.Add(key, text);
  return locale;
}

// A manager on its own object, with the given locales in list order.
struct ManagerFixture {
  engine::Runtime runtime;
  LocalesList list;
  std::vector<std::unique_ptr<LocaleDef>> owned;
  LocalizationManager* manager = nullptr;
  int changes = 0;

  explicit ManagerFixture(std::vector<std::unique_ptr<LocaleDef>> locales, bool autoSet = false,
                          DeviceLanguage device = DeviceLanguage::Unknown)
      : owned(std::move(locales)) {
    engine::App::SetDeviceLanguage(device);
    for (const auto& locale : owned) list.locales.emplace_back(locale.get());
    auto* holder = engine::SceneObject::Create("Localization", nullptr, false);
    manager = holder->Add<LocalizationManager>();
    manager->localesList = &list;
    manager->autoSetLang = autoSet;
    manager->OnLangChanged.Add([this] { ++changes; });
    holder->SetActive(true);
  }
};

std::vector<std::unique_ptr<LocaleDef>> ThreeLocales() {
  std::vector<std::unique_ptr<LocaleDef>> locales;
  locales.push_back(MakeLocale(DeviceLanguage::English, "EN", {{"play", "PLAY"}}));
  locales.push_back(MakeLocale(DeviceLanguage::French, "FR", {{"play", "JOUER"}}));
  locales.push_back(MakeLocale(DeviceLanguage::French, "FR2", {{"play", "JOUER 2"}}));
  return locales;
}

TEST(LocalizationManager, LanguageStripButtonSetsItsLanguage) {
  ManagerFixture f(ThreeLocales(), true, DeviceLanguage::English);
  engine::ImGuiWidgets widgets;
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(800, 600);
  io.DeltaTime = 1.f / 60.f;
  io.IniFilename = nullptr;  // nothing written into the working folder
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);

  // One frame to lay the strip out; the last button ends at the group's right edge.
  ImVec2 lastButton;
  auto frame = [&](bool down) {
    io.MousePos = lastButton;
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10));
    ImGui::Begin("Debug");
    f.manager->DrawDebug(widgets);
    lastButton = ImVec2(ImGui::GetItemRectMax().x - 4, ImGui::GetItemRectMin().y + 8);
    ImGui::End();
    ImGui::Render();
  };
  frame(false);
  frame(false);
  EXPECT_EQ(f.manager->CurrentLocale()->languageCode, "EN");
  frame(true);
  frame(false);
  ImGui::DestroyContext();
  // The third button serves French, but the first French locale of the list wins.
  EXPECT_EQ(f.manager->CurrentLocale()->languageCode, "FR");
}

}  // namespace
}  // namespace toolkit_tests
