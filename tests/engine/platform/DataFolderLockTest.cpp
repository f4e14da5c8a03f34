#include "engine/platform/DataFolderLock.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::DataFolderLock;

// The lock is an flock: two opens of the lock file conflict just as two processes do, so one
// process can stand for both games.
TEST(DataFolderLock, OneHolderAtATimeAndTheNextOnceItLetsGo) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser build's flock grants every lock (one page, one process)";
#endif
  testing_support::TempFolder folder;
  std::optional<DataFolderLock> first = DataFolderLock::TryTake(folder.Path());
  ASSERT_EQ(first->GetStatus(), DataFolderLock::Status::Held) << first->Detail();
  EXPECT_EQ(first->File(), folder.Path() / "puffball.lock");

  const DataFolderLock second = DataFolderLock::TryTake(folder.Path());
  EXPECT_EQ(second.GetStatus(), DataFolderLock::Status::Busy);
  EXPECT_EQ(second.Detail(), "process " + std::to_string(::getpid()));

  first.reset();
  EXPECT_TRUE(DataFolderLock::TryTake(folder.Path()).Held());
}

TEST(DataFolderLock, AFolderThatCannotHoldTheLockFileFails) {
  testing_support::TempFolder folder;
  const DataFolderLock lock = DataFolderLock::TryTake(folder.Path() / "missing");
  EXPECT_EQ(lock.GetStatus(), DataFolderLock::Status::Failed);
  EXPECT_EQ(lock.Detail(), "No such file or directory");
}

}  // namespace
