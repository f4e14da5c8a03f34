/*
 * Turns balance attempts and results into lines of text and back, and runs the loop that plays
 * them. RunBalanceWorker reads a request, parses it, plays it and writes the reply before it reads
 * the next, so replies come in the order of the requests. Both parsers cut the line with Split and
 * read its first three words with ReadAttempt, so requests and replies name an attempt the same
 * way.
 */
#include "app/BalanceWorker.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <vector>

#include <fmt/format.h>

#include "app/AutopilotSkill.h"

namespace app {
namespace {

// The first `count` words of `line`, each followed by one space but the last of the line, and
// in `rest` what follows them; false when a word is missing or empty.
bool Split(std::string_view line, std::size_t count, std::vector<std::string_view>& words,
           std::string_view& rest) {
  // The words and `rest` are views into the text behind `line`, which has to outlive them.
  words.clear();
  while (words.size() < count) {
    const std::size_t space = line.find(' ');
    words.push_back(line.substr(0, space));
    // Two spaces in a row end up here: "3  7 expert" has an empty second word.
    if (words.back().empty()) return false;
    // No space left means this word took the remainder: fine if it is the last one wanted, a
    // failure if more are due.
    if (space == std::string_view::npos) {
      line = {};
      if (words.size() < count) return false;
    } else {
      line.remove_prefix(space + 1);
    }
  }
  rest = line;
  return true;
}

template <class T>
bool Read(std::string_view text, T& value) {
  // The whole word must be the number: for "12x" reading stops at the x, short of the end, and the
  // word is refused.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The level index, seed and skill of the first three words.
bool ReadAttempt(const std::vector<std::string_view>& words, BalanceAttempt& attempt) {
  if (!Read(words[0], attempt.levelIndex) || attempt.levelIndex < 0) return false;
  if (!Read(words[1], attempt.seed) || !FindAutopilotSkill(words[2])) return false;
  attempt.skill = std::string(words[2]);
  return true;
}

const char* EndName(BalanceResult::End end) {
  switch (end) {
    case BalanceResult::End::Won:
      return "won";
    case BalanceResult::End::Killed:
      return "killed";
    case BalanceResult::End::FrameLimit:
      return "frame-limit";
    // These two have no word in a reply; ParseBalanceReply refuses the "?" they give.
    case BalanceResult::End::Crashed:
    case BalanceResult::End::TimedOut:
      break;
  }
  return "?";
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    // One write may take only part of the text, so the loop goes on with what is left. A call
    // interrupted by a signal is made again.
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string BalanceRequestLine(const BalanceAttempt& attempt) {
  return fmt::format("{} {} {}\n", attempt.levelIndex, attempt.seed, attempt.skill);
}

bool ParseBalanceRequest(std::string_view line, BalanceAttempt& attempt) {
  std::vector<std::string_view> words;
  std::string_view rest;
  // A non-empty rest means a fourth word, which no request has.
  return Split(line, 3, words, rest) && rest.empty() && ReadAttempt(words, attempt);
}

std::string BalanceReplyLine(const BalanceAttempt& attempt, const BalanceResult& result) {
  // A name is the last word and ends with the line: it may hold spaces, never a line end.
  std::string killer = result.killer;
  // A line end inside the name would cut the reply into two lines, and the reader would take the
  // second for another answer.
  std::replace(killer.begin(), killer.end(), '\n', ' ');
  // Without a killer the line ends in the space after the kills, which Split turns into an empty
  // rest.
  return fmt::format("{} {} {} {} {} {} {} {}\n", attempt.levelIndex, attempt.seed, attempt.skill,
                     EndName(result.end), result.seconds, result.frames, result.kills, killer);
}

bool ParseBalanceReply(std::string_view line, BalanceAttempt& attempt, BalanceResult& result) {
  std::vector<std::string_view> words;
  std::string_view killer;
  if (!Split(line, 7, words, killer) || !ReadAttempt(words, attempt)) return false;
  // Clears what an earlier reply may have left in `result`. After a false return both outputs may
  // be partly filled.
  result = BalanceResult{};
  if (words[3] == "won")
    result.end = BalanceResult::End::Won;
  else if (words[3] == "killed")
    result.end = BalanceResult::End::Killed;
  else if (words[3] == "frame-limit")
    result.end = BalanceResult::End::FrameLimit;
  else
    return false;
  if (!Read(words[4], result.seconds) || !Read(words[5], result.frames) ||
      !Read(words[6], result.kills))
    return false;
  // A killer for a rig that was killed, and only then.
  if ((result.end == BalanceResult::End::Killed) == killer.empty()) return false;
  result.killer = std::string(killer);
  return true;
}

int RunBalanceWorker(const LaunchOptions& options) {
  std::string line;
  while (std::getline(std::cin, line)) {
    BalanceAttempt attempt;
    // A malformed request ends the worker without a reply, rather than being skipped.
    if (!ParseBalanceRequest(line, attempt)) {
      fmt::print(stderr, "puffball balance-worker: not an attempt: '{}'\n", line);
      return 2;
    }
    BalanceResult result;
    std::string error;
    if (!PlayBalanceAttempt(attempt, options, result, error)) {
      std::fputs(error.c_str(), stderr);
      return 2;
    }
    // Written straight to the descriptor with no stream buffer between, so the answer is out
    // before the loop waits for another request.
    if (!WriteAll(kBalanceReplyFd, BalanceReplyLine(attempt, result))) {
      fmt::print(stderr, "puffball balance-worker: cannot answer: {}\n",
                 std::generic_category().message(errno));
      return 1;
    }
  }
  return 0;
}

}  // namespace app
