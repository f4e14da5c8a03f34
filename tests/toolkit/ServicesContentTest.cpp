// Faults of the services' content that `puffball --validate` reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Validate.h"
#include "engine/platform/App.h"

namespace toolkit_tests {
namespace {

using engine::Platform;

// Content the validation run reports: store links the running platform lacks or the system
// will not open, a feature override naming a cohort nobody is drawn into, ads without a
// provider.
TEST(ServicesContent, ValidationReportsItsFaults) {
  engine::App::SetPlatform(Platform::Linux);
  const auto problems = engine::ValidateAssets(PUFFBALL_TEST_FIXTURES "/toolkit/services_bad");
  std::vector<std::string> lines;
  for (const auto& p : problems) lines.push_back(p.file + ": " + p.pointer + ": " + p.message);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "scenes/Services.scene.json: /objects/0/components/1/def: feature "
                       "'multiplyCoins' (features/0/modifierCohort/1) names the cohort 'Slow', "
                       "which is not one of Control, Fast",
                       "scenes/Services.scene.json: /objects/0/components/2/provider: an "
                       "AdsController needs a provider in the scene: without one every ad request "
                       "fails",
                       "settings/StoreLinks.asset.json: /platformsConf/0/ratingUrl: "
                       "'ftp://store.example.com/puffball' is not a link the system opens: "
                       "only http, https, market and itms-apps links are opened",
                       "settings/StoreLinks.asset.json: /platformsConf/1/platform: unknown "
                       "platform 9 (Linux 0, Android 1, Ios 2, Windows 3, MacOs 4)",
                       "settings/StoreLinks.asset.json: /platformsConf: no store link for the "
                       "current platform, Linux (0)"}));
}

}  // namespace
}  // namespace toolkit_tests
