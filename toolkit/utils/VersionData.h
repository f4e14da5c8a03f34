#pragma once

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/EngineType.h"

namespace Varn::LumoToolkit {

/// The application's version (major, minor, build), the build job's number and the source
/// branch and commit. Written by the build; the game only reads it.
class VersionData : public engine::Asset {
 public:
  int VersionMajor = 0;
  int VersionMinor = 1;
  int VersionBuild = 1;
  int CloudBuildNumber = 0;
  std::string Branch = "local";
  std::string CommitId = "unknown";

  /// Major × 1000000 + minor × 1000 + build, wrapping in 32 bits; groups of 1000 or more
  /// overlap the next one.
  int GetVersionCode() const;
  /// "major.minor".
  std::string GetVersionName() const;
  /// "major.minor.build".
  std::string GetVersionLongName() const;
  /// "branch-commit".
  std::string GetSourceVersion() const;
  /// "major.minor.build-buildNumber-branch-commit".
  std::string GetFullDebugVersion() const;
};

}  // namespace Varn::LumoToolkit
