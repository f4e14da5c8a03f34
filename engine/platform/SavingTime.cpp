/*
 * Keeps two running totals for saving work, one of processor time plus blocked waits and one of
 * wall time. Both grow only when the outermost Scope ends, so a reading taken inside an open Scope
 * misses that Scope's share. Scopes share one depth count and one pair of start readings, and a
 * Blocked ending inside them adds to the sum the outermost Scope collects.
 */
#include "engine/platform/SavingTime.h"

#include <time.h>

namespace engine {
namespace {

std::int64_t counted = 0;
std::int64_t countedWall = 0;
int depth = 0;
std::int64_t wallStart = 0;
std::int64_t cpuStart = 0;
// Wall-clock time blocked in the open scope that the thread's processor time leaves out.
std::int64_t blockedOffCpu = 0;

std::int64_t Read(clockid_t clock) {
  timespec now{};
  ::clock_gettime(clock, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t Wall() {
  return Read(CLOCK_MONOTONIC);
}

std::int64_t Cpu() {
  return Read(CLOCK_THREAD_CPUTIME_ID);
}

}  // namespace

std::int64_t SavingTime::Nanoseconds() {
  return counted;
}

std::int64_t SavingTime::WallNanoseconds() {
  return countedWall;
}

SavingTime::Scope::Scope() {
  if (depth++ > 0) return;
  wallStart = Wall();
  cpuStart = Cpu();
  blockedOffCpu = 0;
}

SavingTime::Scope::~Scope() {
  if (--depth > 0) return;
  counted += Cpu() - cpuStart + blockedOffCpu;
  countedWall += Wall() - wallStart;
}

SavingTime::Blocked::Blocked() : wallStart_(Wall()), cpuStart_(Cpu()) {}

SavingTime::Blocked::~Blocked() {
  // A 10 ms wait that used 1 ms of processor time adds 9 ms, because the Scope's own processor
  // reading already holds that 1 ms.
  const std::int64_t offCpu = (Wall() - wallStart_) - (Cpu() - cpuStart_);
  if (offCpu > 0) blockedOffCpu += offCpu;
}

}  // namespace engine
