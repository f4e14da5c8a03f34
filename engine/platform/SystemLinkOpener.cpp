/*
 * Starts one child process per link and remembers its id until the child is seen to have ended.
 * Reap runs before each new start and on destruction, and it never waits, so a slow opener cannot
 * stall the caller.
 */
#include "engine/platform/SystemLinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

SystemLinkOpener::SystemLinkOpener(std::string program) : program_(std::move(program)) {}

SystemLinkOpener::~SystemLinkOpener() {
  Reap();
}

bool SystemLinkOpener::Open(const std::string& url) {
  Reap();
  // argv takes mutable char pointers, so both strings are copied into locals that outlive the
  // call.
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  // The error comes back as the return value, not through errno; success means only that the
  // process started.
  const int error = posix_spawnp(&child, program_.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Error("Cannot open link " + url + ": " + program_ + ": " + std::strerror(error));
    return false;
  }
  children_.push_back(child);
  return true;
}

void SystemLinkOpener::Reap() {
  std::erase_if(children_, [](pid_t child) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    // waitpid gives 0 for a child still running, which stays listed; ECHILD means there is no such
    // child left to wait for, so its id is dropped too.
    return done == child || (done < 0 && errno == ECHILD);
  });
}

}  // namespace engine
