/*
 * Finds the store link for a platform and checks the authored links when content is validated.
 * Find serves both the game's lookup and CheckRatingConf, so validation sees the same entry the
 * game would use. The check adds one line per problem to the report and keeps going, so one pass
 * can list several. The field lists at the end name the members under which the asset's data is
 * described to the engine.
 */
#include "toolkit/utils/RatingConf.h"

#include "engine/assets/TypeRegistry.h"

#include <string>

#include <fmt/format.h>

#include "engine/assets/ContentChecks.h"
#include "engine/platform/LinkOpener.h"

namespace Varn::LumoToolkit {

const RatingPlatformConf* RatingConf::Find(engine::Platform platform) const {
  // The result points into platformsConf, so it is valid only while that vector is left unchanged.
  for (const RatingPlatformConf& entry : platformsConf)
    if (entry.platform == platform) return &entry;
  return nullptr;
}

namespace {

const char* PlatformName(engine::Platform platform) {
  // The switch has no default: a stored number outside the five, such as 7, falls through to the
  // null below, which CheckRatingConf reports as an unknown platform.
  switch (platform) {
    case engine::Platform::Linux:
      return "Linux";
    case engine::Platform::Android:
      return "Android";
    case engine::Platform::Ios:
      return "Ios";
    case engine::Platform::Windows:
      return "Windows";
    case engine::Platform::MacOs:
      return "MacOs";
  }
  return nullptr;
}

// Gives the report text a printable name, since fmt must not be handed a null C string.
const char* PlatformNameOrUnknown(engine::Platform platform) {
  const char* name = PlatformName(platform);
  return name ? name : "unknown";
}

// `puffball --validate`: the store prompt of the running platform must have a link the
// system will open.
void CheckRatingConf(const RatingConf& conf, engine::CheckReport& report) {
  for (std::size_t i = 0; i < conf.platformsConf.size(); ++i) {
    const RatingPlatformConf& entry = conf.platformsConf[i];
    if (!PlatformName(entry.platform))
      report.Add(fmt::format("/platformsConf/{}/platform", i),
                 fmt::format("unknown platform {} (Linux 0, Android 1, Ios 2, Windows 3, MacOs 4)",
                             static_cast<int>(entry.platform)));
    if (!engine::LinkOpener::IsOpenable(entry.ratingUrl))
      report.Add(fmt::format("/platformsConf/{}/ratingUrl", i),
                 fmt::format("'{}' is not a link the system opens: only {} links are opened",
                             entry.ratingUrl, engine::LinkOpener::SchemeList()));
  }
  // This is the platform the validation itself runs on, so a run on Linux asks for a Linux entry.
  const engine::Platform current = engine::App::Platform();
  if (!conf.Find(current))
    report.Add("/platformsConf",
               fmt::format("no store link for the current platform, {} ({})",
                           PlatformNameOrUnknown(current), static_cast<int>(current)));
}

// The constant exists for its initialiser, which registers the check during static initialisation.
const bool kRatingConfChecked = engine::ContentChecks::Add<RatingConf>(CheckRatingConf);

}  // namespace
}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::RatingPlatformConf, void) {
  using Varn::LumoToolkit::RatingPlatformConf;
  t.Field("platform", &RatingPlatformConf::platform);
  t.Field("ratingUrl", &RatingPlatformConf::ratingUrl);
}

ENGINE_FIELDS(Varn::LumoToolkit::RatingConf, engine::Asset) {
  t.Field("platformsConf", &Varn::LumoToolkit::RatingConf::platformsConf);
}
