#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/LogFile.h"

namespace app {

/// Where a run's log goes while it lives. The console shows lines from the chosen level up:
/// `--log-level`, else the PUFFBALL_LOG environment variable, else warnings and errors. With
/// `toFile`, the whole log from the information lines up (debug lines too when the console
/// shows them) goes to "puffball.log" in the data folder, rotated at 1 MB. The console's level
/// is put back when it goes.
class LogRouting {
 public:
  /// `environment` is PUFFBALL_LOG's value, or null.
  LogRouting(const LaunchOptions& options, const char* environment, bool toFile);
  ~LogRouting();
  LogRouting(const LogRouting&) = delete;
  LogRouting& operator=(const LogRouting&) = delete;

  /// The console's level for `options` and `environment`; a value of the variable that is no
  /// level is named in `warning` and left aside.
  static engine::LogLevel ConsoleLevel(const LaunchOptions& options, const char* environment,
                                       std::string& warning);

 private:
  engine::LogLevel previous_;
  std::unique_ptr<engine::LogFile> file_;
};

}  // namespace app
