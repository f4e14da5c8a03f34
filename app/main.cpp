#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Launcher.h"
#include "app/WindowedPlay.h"
#include "engine/core/Services.h"
// The executable counts its heap allocations for the inspector's frame timings.
#include "engine/core/AllocCounter.h"

int main(int argc, char** argv) {
  // The run's process-wide state (app flags, log, shared assets, preferences, …), owned here.
  engine::Services services;
  app::SetAllocationCounter(&engine::AllocationCount);
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(args);
  if (parsed.exitCode) {
    std::fputs(parsed.message.c_str(), parsed.messageIsError ? stderr : stdout);
    return *parsed.exitCode;
  }
  return app::Launch(parsed.options);
}
