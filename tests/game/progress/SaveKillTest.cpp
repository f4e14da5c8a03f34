// A process killed at any moment while saving never leaves a damaged file behind, nor one older
// than the last save it was told had reached the disk. A save is copied at the start of the next
// frame (or at a flush), and the save writer's thread makes the text from the copy and replaces
// the file: a save counts as saved once the writer has replaced the file and the main thread has
// taken that outcome in (LastSave says Saved), after a flush or at the start of a later frame. A
// kill before then may lose that save, never an earlier one.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <random>
#include <thread>

#include "engine/assets/RecordJson.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "game/progress/SavedData.h"
#include "game/progress/SavedDataController.h"
#include "game/progress/SavedDataTUType.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// The child: saves with the level index one higher each time, without waiting for the disk,
// and reports on `report` every level it was told is saved: after a flush every fourth save,
// and after any frame that took in the outcome of its latest save. Never returns.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int report) {
  engine::Log::SetConsoleEnabled(false);
  engine::App::SetDataFolder(folder);
  engine::Runtime runtime;
  auto* saved = engine::SceneObject::Create("Saved")->Add<SavedDataController>();
  saved->SetDataPath("progress.json");
  SavedDataInventory& inventory = saved->SavedData().inventory;
  for (int round = 1;; ++round) {
    inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
    saved->SaveData();
    if (round % 4 == 0)
      saved->Flush();
    else
      runtime.Frame();
    if (!saved->LastSave().Saved()) continue;
    const std::int64_t level = inventory.GetCount(SavedDataTUType::LEVEL_IDX);
    if (::write(report, &level, sizeof level) != sizeof level) ::_exit(3);
  }
}

// The last level index reported before the pipe closed; -1 for none.
std::int64_t LastReported(int pipe) {
  std::int64_t last = -1;
  std::int64_t value = 0;
  for (;;) {
    const ssize_t n = ::read(pipe, &value, sizeof value);
    if (n == sizeof value) {
      last = value;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return last;  // end of the pipe (a torn last report cannot happen below PIPE_BUF)
  }
}

TEST(SaveKill, KilledWhileSavingTheFileAlwaysHoldsTheLastSaveToldAsSaved) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "WebAssembly has no processes to kill";
#endif
  testing_support::TempFolder folder;
  {
    // This process's writer runs a thread when the children are forked: each child's saves
    // must still reach the disk through a writer of its own.
    testing_support::TempFolder own;
    engine::App::SetDataFolder(own.Path());
    engine::Runtime runtime;
    auto* saved = engine::SceneObject::Create("Saved")->Add<SavedDataController>();
    saved->SetDataPath("progress.json");
    saved->SaveData();
    saved->Flush();
    ASSERT_TRUE(saved->LastSave().Saved());
  }
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> delayMicros(0, 3000);
  std::int64_t highest = 0;
  constexpr int kKills = 200;
  for (int kill = 0; kill < kKills; ++kill) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveForever(folder.Path(), fds[1]);
    }
    ::close(fds[1]);
    // The kill lands a random moment after the child's first save told as saved, so that a
    // slow start (a loaded machine, sanitizers) still leaves saves to cut short.
    std::int64_t first = -1;
    while (::read(fds[0], &first, sizeof first) < 0 && errno == EINTR) {
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own, status " << status;
    const std::int64_t reported = std::max(first, LastReported(fds[0]));
    ::close(fds[0]);
    if (reported > highest) highest = reported;

    const std::filesystem::path file = folder.Path() / "progress.json";
    if (highest == 0 && !std::filesystem::exists(file)) continue;  // killed before any save
    std::vector<engine::Problem> problems;
    const SavedData data =
        engine::RecordFromJson<SavedData>(testing_support::ReadText(file), &problems);
    ASSERT_TRUE(problems.empty()) << "after kill " << kill;
    const std::int64_t level = data.inventory.GetCount(SavedDataTUType::LEVEL_IDX);
    ASSERT_GE(level, highest) << "after kill " << kill;
    highest = level;
    ASSERT_FALSE(std::filesystem::exists(folder.Path() / "progress.json.broken"));
    // At most the temporary file of the save this kill cut short; the next load removes it.
    const auto entries = std::distance(std::filesystem::directory_iterator(folder.Path()),
                                       std::filesystem::directory_iterator());
    ASSERT_LE(entries, 2) << "after kill " << kill;
  }
  EXPECT_GT(highest, 0) << "the children saved at all";
}

}  // namespace
