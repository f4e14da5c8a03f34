/*
 * Checks the one-line text format that carries attempts to worker processes and answers back, then
 * the pool that runs those workers. The format tests send values through writer and parser and
 * feed the parsers malformed lines. The pool tests use /bin/sh as the worker: a script reads
 * attempts from standard input and writes answers to file descriptor 3, and the fixture's Play
 * returns the collected results. Results are matched to attempts by position, so results[i]
 * belongs to attempts[i].
 */
#include "app/BalancePool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BalanceWorker.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using End = app::BalanceResult::End;

TEST(BalanceWorker, AnswersReadBackExactly) {
  // The seed is the largest unsigned 64-bit number; read through a signed integer or a double it
  // would not come back the same.
  const app::BalanceAttempt attempt{29, 18446744073709551615u, "expert"};
  app::BalanceResult killed;
  killed.end = End::Killed;
  // The name holds a space. It is the last field of a reply, so the parser has to take it up to
  // the end of the line.
  killed.killer = "Big enemy";
  killed.seconds = 41.71666666666612;
  killed.frames = 2503;
  killed.kills = 12;
  app::BalanceResult won;
  won.end = End::Won;
  // As a double this sum is 0.30000000000000004, not 0.3, so the comparison holds only if the line
  // carries enough digits to restore the same value.
  won.seconds = 0.1 + 0.2;
  for (const app::BalanceResult& result : {killed, won}) {
    const std::string line = app::BalanceReplyLine(attempt, result);
    ASSERT_EQ(line.back(), '\n');
    app::BalanceAttempt readAttempt;
    app::BalanceResult read;
    // The writers end a line with a newline and the parsers expect it gone, so it is cut off here.
    ASSERT_TRUE(app::ParseBalanceReply(line.substr(0, line.size() - 1), readAttempt, read)) << line;
    EXPECT_EQ(readAttempt, attempt);
    EXPECT_EQ(read, result);
  }
  app::BalanceAttempt request;
  const std::string line = app::BalanceRequestLine(attempt);
  ASSERT_TRUE(app::ParseBalanceRequest(line.substr(0, line.size() - 1), request));
  EXPECT_EQ(request, attempt);
}

TEST(BalanceWorker, RefusesLinesThatAreNone) {
  app::BalanceAttempt attempt;
  app::BalanceResult result;
  for (const char* request :
       {"", "3", "3 1", "3 1 pro", "-1 1 casual", "x 1 casual", "3 1 casual more", "3  1 casual"})
    EXPECT_FALSE(app::ParseBalanceRequest(request, attempt)) << request;
  // In turn: the kill count left out, an unknown end, seconds that are no number, a kill without a
  // killer, and a win with one. The space after the kill count stays even when no name follows.
  for (const char* reply :
       {"3 1 casual won 1.5 90", "3 1 casual tied 1.5 90 3 ", "3 1 casual won x 90 3 ",
        "3 1 casual killed 1.5 90 3 ", "3 1 casual won 1.5 90 3 Enemy"})
    EXPECT_FALSE(app::ParseBalanceReply(reply, attempt, result)) << reply;
}

// Workers stood in for by small shell programs that answer, crash or hang as told, so the
// pool's handling of each is seen on real processes.
class BalancePoolTest : public testing::Test {
 protected:
  std::vector<app::BalanceResult> Play(const std::string& script, int jobs) {
    app::BalancePool::Settings settings;
    settings.program = "/bin/sh";
    // The first argument is the program's own name, as argv[0] is by convention; the script
    // follows -c.
    settings.arguments = {"sh", "-c", script};
    settings.jobs = jobs;
    // The hang case expects the text "no answer in 1 s", which follows from this value.
    settings.timeoutSeconds = 1.0;
    settings.log = folder.Path() / "balance.log";
    app::BalancePool pool(settings);
    std::vector<app::BalanceResult> results;
    std::size_t lastDone = 0;
    EXPECT_EQ(pool.Play(attempts, results, [&](std::size_t done) { lastDone = done; }),
              app::BalancePool::Outcome::Done)
        << pool.Error();
    // The last progress call has to count all attempts, including those whose worker crashed or
    // timed out.
    EXPECT_EQ(lastDone, attempts.size());
    return results;
  }

  testing_support::TempFolder folder;
  // Seed 2 occurs on both levels, so a script that fails on it spoils two of the five attempts.
  std::vector<app::BalanceAttempt> attempts = {
      {0, 1, "casual"}, {0, 2, "casual"}, {0, 3, "casual"}, {1, 1, "casual"}, {1, 2, "casual"}};
};

// Answers every attempt as won in 1.5 s with 3 kills; what `before` does comes first.
std::string Answering(const std::string& before = "") {
  // No core file is left behind by the crash case, thanks to the ulimit. `before` is pasted inside
  // the loop, so it has to end with a semicolon and sees the attempt just read.
  return "ulimit -c 0; while read level seed skill; do " + before +
         " echo \"$level $seed $skill won 1.5 90 3 \" >&3; done";
}

TEST_F(BalancePoolTest, EveryAttemptGetsItsOwnAnswer) {
  // A win reports its seed as its seconds, so a swapped answer shows: attempt {0, 3} has to come
  // back with 3.0.
  const std::string script =
      "while read level seed skill; do "
      "if [ $level = 1 ]; then echo \"$level $seed $skill killed 2.5 150 1 Enemy\" >&3; "
      "else echo \"$level $seed $skill won $seed 90 3 \" >&3; fi; done";
  const auto results = Play(script, 3);
  ASSERT_EQ(results.size(), attempts.size());
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    SCOPED_TRACE(i);
    if (attempts[i].levelIndex == 1) {
      EXPECT_EQ(results[i].end, End::Killed);
      EXPECT_EQ(results[i].killer, "Enemy");
    } else {
      EXPECT_EQ(results[i].end, End::Won);
      EXPECT_EQ(results[i].seconds, static_cast<double>(attempts[i].seed));
    }
  }
}

TEST_F(BalancePoolTest, AWorkerThatDiesOrMisbehavesCostsOnlyItsAttempt) {
  struct Case {
    const char* what;
    std::string script;
    End end;
    std::string detail;
  };
  // The nonsense script goes on to write a valid answer for the same attempt, yet the first line
  // decides and the attempt counts as crashed.
  const Case cases[] = {
      {"crash", Answering("if [ $seed = 2 ]; then kill -SEGV $$; fi;"), End::Crashed, "SIGSEGV"},
      {"exit", Answering("if [ $seed = 2 ]; then exit 3; fi;"), End::Crashed, "exit code 3"},
      {"nonsense", Answering("if [ $seed = 2 ]; then echo nonsense >&3; fi;"), End::Crashed,
       "an answer that is none"},
      {"hang", Answering("if [ $seed = 2 ]; then sleep 30; fi;"), End::TimedOut,
       "no answer in 1 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto results = Play(c.script, 2);
    ASSERT_EQ(results.size(), attempts.size());
    for (std::size_t i = 0; i < attempts.size(); ++i) {
      SCOPED_TRACE(i);
      if (attempts[i].seed == 2) {
        EXPECT_EQ(results[i].end, c.end);
        EXPECT_EQ(results[i].detail, c.detail);
      } else {
        EXPECT_EQ(results[i].end, End::Won);
      }
    }
  }
}

TEST_F(BalancePoolTest, AWorkerThatCannotStartFailsThePlay) {
  app::BalancePool::Settings settings;
  settings.program = (folder.Path() / "no-such-program").string();
  settings.arguments = {"no-such-program"};
  app::BalancePool pool(settings);
  std::vector<app::BalanceResult> results;
  // Unlike a worker that dies while playing, one that cannot be started fails the whole play
  // instead of marking single attempts.
  EXPECT_EQ(pool.Play(attempts, results, nullptr), app::BalancePool::Outcome::Failed);
  EXPECT_NE(pool.Error().find("no-such-program: No such file or directory"), std::string::npos)
      << pool.Error();
}

}  // namespace
