#pragma once

#include <string>
#include <string_view>

#include "app/BalanceAttempt.h"
#include "app/CommandLine.h"

namespace app {

/// The file descriptor a balance worker writes its answers to; its standard output and error
/// are the game's own (the log), so nothing the game prints can be taken for an answer.
inline constexpr int kBalanceReplyFd = 3;

/// An attempt as the balance report sends it to a worker: "levelIndex seed skill".
std::string BalanceRequestLine(const BalanceAttempt& attempt);
/// Reads a request line (without its line end); false when it is none.
bool ParseBalanceRequest(std::string_view line, BalanceAttempt& attempt);
/// A worker's answer: the attempt, then how it ended ("won", "killed" or "frame-limit"), its
/// seconds (exactly, as the shortest text that reads back the same), frames and kills, and
/// last the killer's kind, which may hold spaces.
std::string BalanceReplyLine(const BalanceAttempt& attempt, const BalanceResult& result);
/// Reads an answer line (without its line end); false when it is none.
bool ParseBalanceReply(std::string_view line, BalanceAttempt& attempt, BalanceResult& result);

/// `balance-worker`: plays each attempt read from the standard input, one request a line, and
/// answers each on kBalanceReplyFd, until the input ends. Exits with 2 when the content cannot
/// be loaded or a request is malformed, 1 when the answer cannot be written.
int RunBalanceWorker(const LaunchOptions& options);

}  // namespace app
