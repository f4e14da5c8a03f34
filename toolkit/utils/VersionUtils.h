#pragma once

#include <string>

#include "toolkit/utils/VersionData.h"

namespace Varn::LumoToolkit {

/// Reads the application's version data from the built-in resources.
class VersionUtils {
 public:
  VersionUtils() = delete;

  /// The built-in resource name of the version data.
  static inline const std::string VersionDataPath = "Version";

  /// The built-in VersionData, or null when there is none.
  static VersionData* GetVersionData();
  /// Only the build writes the version data: in the game this logs an error and does nothing.
  static void SaveVersionData(const VersionData& version);
};

}  // namespace Varn::LumoToolkit
