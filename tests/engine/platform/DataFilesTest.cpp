/*
 * Checks DataFiles against real files, links and pipes in a temporary folder. Read answers with a
 * status, the text and an error message. WriteAtomically replaces a file's content, and KeepAside
 * moves a damaged file into a short row of numbered broken copies, where slot 0 is the newest.
 * Both follow a symbolic link and work beside its target, so the link itself outlives saves and
 * damage.
 */
#include "engine/platform/DataFiles.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::DataFiles;
using engine::ReadStatus;
using testing_support::ReadText;
using testing_support::WriteText;

class DataFilesTest : public ::testing::Test {
 protected:
  std::filesystem::path Path(const std::string& name) const { return temp.Path() / name; }
  // Sorted because directory_iterator promises no order. Names with a leading dot are included, so
  // a temporary left behind by a save shows up.
  std::vector<std::string> Entries(const std::filesystem::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::TempFolder temp;
};

TEST_F(DataFilesTest, ReadSaysWhatIsThereAndNeverThrowsOrBlocks) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "pipes, devices and failing disks are the desktop's: node's file system shows "
                  "them otherwise";
#endif
  WriteText(Path("plain"), "{\"a\":1}");
  // One byte over the limit: 1048576 + 1 gives the 1048577 named in the expected error.
  WriteText(Path("large"), std::string(DataFiles::kMaxFileBytes + 1, ' '));
  std::filesystem::create_directory(Path("folder"));
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a Read
  // that simply opened it would hang the test.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  // The kernel answers every read of this file at offset 0 with EIO: a real read error.
  std::filesystem::create_symlink("/proc/self/mem", Path("failing"));
  std::filesystem::create_symlink("plain", Path("link"));
  std::filesystem::create_symlink("nowhere", Path("dangling"));
  // Missing comes without an error message, while Unreadable and TooLarge give a reason. Text is
  // returned only with Read. Links are judged by their target, so the dangling one counts as
  // missing.
  const struct {
    const char* name;
    ReadStatus status;
    std::string text;
    std::string error;
  } cases[] = {
      {"plain", ReadStatus::Read, "{\"a\":1}", ""},
      {"link", ReadStatus::Read, "{\"a\":1}", ""},
      {"missing", ReadStatus::Missing, "", ""},
      {"dangling", ReadStatus::Missing, "", ""},
      {"folder", ReadStatus::Unreadable, "", "it is a folder"},
      {"pipe", ReadStatus::Unreadable, "", "it is not a regular file"},
      {"failing", ReadStatus::Unreadable, "", "Input/output error"},
      {"large", ReadStatus::TooLarge, "",
       "1048577 bytes, more than a saved file may hold (1048576)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::ReadResult read = DataFiles::Read(Path(c.name));
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.error, c.error);
  }
  // A file that grows past the limit while it is read (the proc files say size 0) stops at it.
  EXPECT_EQ(DataFiles::Read("/proc/self/maps", 16).status, ReadStatus::TooLarge);
}

// A kill during KeepAside leaves one of these: the damaged file still in place (it is found
// damaged again at the next start) and the copies part-way through their shift.
TEST_F(DataFilesTest, KeepAsideAfterARotationCutShortDropsOnlyWhatAFullRotationDrops) {
  // F is the newly damaged file, C the newest earlier copy and A the oldest. A full rotation over
  // three slots drops only A. After an interrupted one there is a gap, and the shift needs to go
  // no further than that: with C in slot 0 and B in slot 2, C moves to 1 and B stays. Dropping
  // slot 2 first would lose B for nothing.
  const struct {
    const char* moment;
    std::map<int, std::string> before;  // slot: content
    std::map<int, std::string> after;
  } cases[] = {
      {"never killed", {{0, "C"}, {1, "B"}, {2, "A"}}, {{0, "F"}, {1, "C"}, {2, "B"}}},
      {"after the oldest went", {{0, "C"}, {1, "B"}}, {{0, "F"}, {1, "C"}, {2, "B"}}},
      {"after the first shift", {{0, "C"}, {2, "B"}}, {{0, "F"}, {1, "C"}, {2, "B"}}},
      {"after the last shift", {{1, "C"}, {2, "B"}}, {{0, "F"}, {1, "C"}, {2, "B"}}},
      {"with one copy", {{0, "C"}}, {{0, "F"}, {1, "C"}}},
      {"with none", {}, {{0, "F"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moment);
    const std::filesystem::path file = Path("progress.json");
    // The rows share one folder, so copies left by the previous row must go first. Removing a file
    // that does not exist is no error.
    for (int slot = 0; slot < 3; ++slot) std::filesystem::remove(DataFiles::BrokenCopy(file, slot));
    for (const auto& [slot, text] : c.before) WriteText(DataFiles::BrokenCopy(file, slot), text);
    WriteText(file, "F");
    std::string error;
    const auto kept = DataFiles::KeepAside(file, 3, error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(*kept, DataFiles::BrokenCopy(file, 0));
    // The file is moved, not copied, so its place is free for the next save.
    EXPECT_FALSE(std::filesystem::exists(file));
    std::map<int, std::string> after;
    for (int slot = 0; slot < 3; ++slot)
      if (std::filesystem::exists(DataFiles::BrokenCopy(file, slot)))
        after[slot] = ReadText(DataFiles::BrokenCopy(file, slot));
    EXPECT_EQ(after, c.after);
  }
}

TEST_F(DataFilesTest, KeepAsideThatCannotMakeRoomLeavesTheFileInPlace) {
  const std::filesystem::path file = Path("progress.json");
  WriteText(DataFiles::BrokenCopy(file, 0), "C");
  WriteText(DataFiles::BrokenCopy(file, 1), "B");
  // The oldest slot holds a folder that is not empty: it cannot be dropped.
  std::filesystem::create_directories(DataFiles::BrokenCopy(file, 2) / "inside");
  WriteText(file, "F");
  std::string error;
  // Room has to be made at the oldest end before anything else moves. When that fails, F, C and B
  // must all still be where they were.
  EXPECT_FALSE(DataFiles::KeepAside(file, 3, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadText(file), "F");
  EXPECT_EQ(ReadText(DataFiles::BrokenCopy(file, 0)), "C");
  EXPECT_EQ(ReadText(DataFiles::BrokenCopy(file, 1)), "B");
}

TEST_F(DataFilesTest, ALinkInTheFilesPlaceIsWrittenThroughAndStays) {
  std::filesystem::create_directories(Path("data"));
  std::filesystem::create_directories(Path("synced"));
  const std::filesystem::path link = Path("data/progress.json");
  const std::filesystem::path target = Path("synced/progress.json");
  WriteText(target, "old");
  // The relative target is resolved from the link's own folder, data, and not from the working
  // directory.
  std::filesystem::create_symlink("../synced/progress.json", link);
  // What an interrupted save through the link left beside the target.
  WriteText(Path("synced/.progress.json.Ab3dE9"), "half");

  DataFiles::RemoveStaleTemporaries(link);
  std::string error;
  ASSERT_TRUE(DataFiles::WriteAtomically(link, "new", error)) << error;
  // Renaming a temporary file over the link's own path would replace the link with a regular file,
  // so the save has to resolve the target first.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadText(target), "new");
  // Neither the stale temporary nor one from this save remains beside the target, and none was put
  // beside the link.
  EXPECT_EQ(Entries(Path("synced")), std::vector<std::string>{"progress.json"});
  EXPECT_EQ(Entries(Path("data")), std::vector<std::string>{"progress.json"});

  // A damaged target is kept aside beside itself; the link stays for the next save.
  const auto kept = DataFiles::KeepAside(link, 3, error);
  ASSERT_TRUE(kept) << error;
  // Compares the files themselves, since the returned path may be spelled differently.
  EXPECT_TRUE(std::filesystem::equivalent(*kept, Path("synced/progress.json.broken")));
  // The target has just been moved away, so the link now dangles. is_symlink looks at the link
  // itself, and the next save must create the target again through it.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  ASSERT_TRUE(DataFiles::WriteAtomically(link, "fresh", error)) << error;
  EXPECT_EQ(ReadText(target), "fresh");
  EXPECT_EQ(ReadText(Path("synced/progress.json.broken")), "new");
}

}  // namespace
