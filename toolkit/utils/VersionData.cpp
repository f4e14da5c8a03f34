/*
 * Derives the version's number and its text forms from the stored fields. Nothing is cached, so
 * each call reflects the fields as they are then.
 */
#include "toolkit/utils/VersionData.h"

#include "engine/assets/TypeRegistry.h"

#include <cstdint>

#include <fmt/format.h>

namespace Varn::LumoToolkit {

int VersionData::GetVersionCode() const {
  // Version 2.5.13 gives 2000000 + 5000 + 13 = 2005013. Codes order like versions only while minor
  // and build stay within 0 to 999: 1.0.1000 and 1.1.0 both give 1001000. The sum is unsigned
  // because signed overflow would be undefined behaviour.
  const std::uint32_t code = static_cast<std::uint32_t>(VersionMajor) * 1000000u +
                             static_cast<std::uint32_t>(VersionMinor) * 1000u +
                             static_cast<std::uint32_t>(VersionBuild);
  return static_cast<int>(code);
}

std::string VersionData::GetVersionName() const {
  return fmt::format("{0}.{1}", VersionMajor, VersionMinor);
}

std::string VersionData::GetVersionLongName() const {
  return fmt::format("{0}.{1}.{2}", VersionMajor, VersionMinor, VersionBuild);
}

std::string VersionData::GetSourceVersion() const {
  return fmt::format("{0}-{1}", Branch, CommitId);
}

std::string VersionData::GetFullDebugVersion() const {
  return fmt::format("{0}.{1}.{2}-{3}-{4}-{5}", VersionMajor, VersionMinor, VersionBuild,
                     CloudBuildNumber, Branch, CommitId);
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::VersionData, engine::Asset) {
  using Varn::LumoToolkit::VersionData;
  t.Field("VersionMajor", &VersionData::VersionMajor);
  t.Field("VersionMinor", &VersionData::VersionMinor);
  t.Field("VersionBuild", &VersionData::VersionBuild);
  t.Field("CloudBuildNumber", &VersionData::CloudBuildNumber);
  t.Field("Branch", &VersionData::Branch);
  t.Field("CommitId", &VersionData::CommitId);
}
