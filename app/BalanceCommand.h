#pragma once

#include <cstddef>
#include <vector>

#include "app/BalanceAttempt.h"
#include "app/CommandLine.h"

namespace app {

/// The attempts of a report: for each level in order, for each skill in order, each seed from
/// 1 up.
std::vector<BalanceAttempt> BalanceAttempts(const BalanceOptions& options);

/// The order the attempts are handed to the workers in, as indices into `attempts`: the later
/// levels first, since they take longest to play, so that no worker is left with a long level
/// while the others have nothing more to play; attempts of one level keep their order.
std::vector<std::size_t> BalancePlayOrder(const std::vector<BalanceAttempt>& attempts);

/// Workers a report uses: `--jobs`, else one per core this process may run on, and never more
/// than there are attempts.
int BalanceJobs(const BalanceOptions& options, std::size_t attempts);

/// `puffball balance`: plays every attempt in worker processes, with a progress bar on a
/// terminal, and writes balance.csv and balance.png into the report's folder (the workers'
/// warnings and errors, if any, into balance.log). Exit codes: 0 when every attempt was played;
/// 1 when an attempt crashed or hung (the report still shows it) or the report cannot be
/// written; 2 for a folder that cannot be written or content that does not load; 128 + the
/// signal's number when stopped by SIGINT or SIGTERM (no report is written then).
int RunBalance(const LaunchOptions& options);

}  // namespace app
