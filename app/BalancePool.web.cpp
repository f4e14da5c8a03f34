// The browser has no processes: the balance report runs natively only.
#include "app/BalancePool.h"

#include <utility>

namespace app {

struct BalancePool::Worker {};

BalancePool::BalancePool(Settings settings) : settings_(std::move(settings)) {}

BalancePool::~BalancePool() = default;

BalancePool::Outcome BalancePool::Play(const std::vector<BalanceAttempt>& /*attempts*/,
                                       std::vector<BalanceResult>& /*results*/,
                                       const std::function<void(std::size_t done)>& /*progress*/) {
  error_ = "the balance report plays in worker processes, which the browser does not have";
  return Outcome::Failed;
}

}  // namespace app
