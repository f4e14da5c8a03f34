#include "engine/platform/SavingTime.h"

namespace engine {
namespace {

std::int64_t counted = 0;
int depth = 0;

}  // namespace

std::int64_t SavingTime::Nanoseconds() {
  return counted;
}

SavingTime::Scope::Scope() {
  if (depth++ == 0) start_ = std::chrono::steady_clock::now();
}

SavingTime::Scope::~Scope() {
  if (--depth > 0) return;
  counted += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                  start_)
                 .count();
}

}  // namespace engine
