/*
 * Sets the console's log level for the object's lifetime and, on request, opens a log file with
 * it. The level is resolved first, since both the console and the file's threshold depend on it.
 */
#include "app/LogRouting.h"

#include <algorithm>

#include "app/NumberOptions.h"
#include "engine/platform/App.h"

namespace app {

engine::LogLevel LogRouting::ConsoleLevel(const LaunchOptions& options, const char* environment,
                                          std::string& warning) {
  if (options.logLevel) return *options.logLevel;
  if (environment && *environment) {
    // An unknown name leaves a warning and falls through to the default level.
    if (const auto level = engine::ParseLogLevel(environment)) return *level;
    warning = "PUFFBALL_LOG: '" + CutForMessage(environment) +
              "' is not one of debug, info, warning, error";
  }
  return engine::LogLevel::Warning;
}

LogRouting::LogRouting(const LaunchOptions& options, const char* environment, bool toFile)
    : previous_(engine::Log::ConsoleLevel()) {
  std::string warning;
  const engine::LogLevel console = ConsoleLevel(options, environment, warning);
  engine::Log::SetConsoleLevel(console);
  if (!warning.empty()) engine::Log::Warning(warning);
  // The lower level wins: a console at warning gives a file from info, a console at debug a file
  // from debug.
  if (toFile)
    file_ = std::make_unique<engine::LogFile>(engine::App::DataFolder() / "puffball.log",
                                              std::min(console, engine::LogLevel::Info));
}

LogRouting::~LogRouting() {
  file_.reset();
  engine::Log::SetConsoleLevel(previous_);
}

}  // namespace app
