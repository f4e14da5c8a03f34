/*
 * Checks how a Preferences store loads its JSON file, answers typed reads with fallbacks and
 * writes itself back. A store reads its file when it is constructed and changes it on Save, so the
 * tests build a second store on the same path to see what really reached the disk. Damaged files
 * are moved aside, unreadable ones are left in place and block saving, and each problem must log a
 * fixed number of lines. The last test covers the shared store, which follows the data folder set
 * in App.
 */
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFiles.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::LogLevel;
using engine::Preferences;
using testing_support::ReadText;
using testing_support::WriteText;

// Gives each test a fresh temporary folder, so a file listed in it was put there by the test or by
// the store.
class PreferencesTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return temp.Path() / "prefs.json"; }
  // Sorted, because a directory iterator gives its entries in no set order.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::TempFolder temp;
};

TEST_F(PreferencesTest, RoundTripKeepsTypes) {
  {
    // The inner scope ends this store before the next one is built, so the values below can only
    // come from the file.
    Preferences prefs(File());
    EXPECT_FALSE(prefs.HasKey("level"));
    prefs.SetInt("level", 7);
    prefs.SetFloat("volume", 0.1f);
    prefs.SetString("name", "Ann \"the\" player");
    prefs.SetInt("gone", 1);
    prefs.DeleteKey("gone");
    // A change marks the store dirty, and a save that worked clears the mark.
    EXPECT_TRUE(prefs.Dirty());
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.Dirty());
  }
  Preferences prefs(File());
  EXPECT_EQ(prefs.GetInt("level"), 7);
  EXPECT_EQ(prefs.GetFloat("volume"), 0.1f);
  // The file must hold the short form of the float. Widened to a double first, 0.1f would be
  // written as 0.10000000149011612.
  EXPECT_NE(ReadText(File()).find("\"volume\": 0.1,"), std::string::npos) << ReadText(File());
  EXPECT_EQ(prefs.GetString("name"), "Ann \"the\" player");
  EXPECT_FALSE(prefs.HasKey("gone"));
  // A value of another type, or none, gives the fallback.
  EXPECT_EQ(prefs.GetInt("name", -1), -1);
  // Numbers are not converted either: an int 7 read as a float gives the fallback.
  EXPECT_EQ(prefs.GetFloat("level", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetString("level", "none"), "none");
  EXPECT_EQ(prefs.GetInt("missing", 5), 5);
  // Setting a value of another type replaces the old one.
  prefs.SetString("level", "eight");
  EXPECT_EQ(prefs.GetInt("level", -1), -1);
  EXPECT_EQ(prefs.GetString("level"), "eight");
}

TEST_F(PreferencesTest, SaveReplacesTheFileAndLeavesNoTempFile) {
  Preferences prefs(File());
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Save());
  prefs.SetInt("a", 2);
  prefs.SetInt("b", 3);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"prefs.json"});
  const auto saved = nlohmann::ordered_json::parse(ReadText(File()));
  // Ordered objects compare their keys in order too, so "a" has to keep its place when its value
  // changes and "b" follows it.
  EXPECT_EQ(saved, nlohmann::ordered_json::parse(R"({"a": 2, "b": 3})"));
}

TEST_F(PreferencesTest, SaveIntoMissingFolderFailsAndSaysSo) {
  engine::LogCapture log(true);
  // Save does not create the missing folders. It fails, and no part of the path is left behind.
  Preferences prefs(temp.Path() / "no/such/prefs.json");
  prefs.SetInt("a", 1);
  EXPECT_FALSE(prefs.Save());
  // The change stays marked as unsaved, so a later save can still write it.
  EXPECT_TRUE(prefs.Dirty());
  EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Cannot save the preferences"));
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(PreferencesTest, DeleteAllEmptiesTheStoreAndTheFile) {
  {
    Preferences prefs(File());
    prefs.SetInt("a", 1);
    prefs.SetString("b", "x");
    ASSERT_TRUE(prefs.Save());
  }
  Preferences prefs(File());
  // This empties the store in memory. The file follows at the next Save, which writes an empty
  // object and does not delete the file.
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("a"));
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(Preferences(File()).HasKey("b"));
  EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json::object());
}

TEST_F(PreferencesTest, MalformedFileIsKeptAsideAndLogged) {
  // Three of these do not parse: the cut-off object, the empty file and the one with text after
  // its end. The array and the number are valid JSON but not objects, and they are treated the
  // same way.
  const char* contents[] = {"{\"a\": 1,", "[1, 2]", "", "42", "{\"a\": 1} trailing"};
  for (const char* content : contents) {
    // Removed so that the copy compared below is the one made in this round.
    std::filesystem::remove(temp.Path() / "prefs.json.broken");
    WriteText(File(), content);
    engine::LogCapture log(true);
    Preferences prefs(File());
    EXPECT_EQ(prefs.GetInt("a", -1), -1) << content;
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << content;
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "malformed")) << content;
    EXPECT_EQ(ReadText(temp.Path() / "prefs.json.broken"), content);
    // The damaged file is renamed and not copied, so nothing stands at the original path until the
    // next save.
    EXPECT_FALSE(std::filesystem::exists(File())) << content;

    prefs.SetInt("a", 2);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(File()).GetInt("a"), 2);
    // The new save leaves the damaged copy as it was.
    EXPECT_EQ(ReadText(temp.Path() / "prefs.json.broken"), content);
  }
}

// Damage that once threw past the load or overflowed the stack at the exit's save.
TEST_F(PreferencesTest, DamagedFilesFallBackAndAreKeptAsideLikeSavedProgress) {
  // 1e400 is beyond the largest double, about 1.8e308, and the nested cases go 100000 levels deep,
  // enough to exhaust the stack of a recursive parser or destructor. The "too large" text is nine
  // bytes over the limit, because the braces, the key and the quotes come on top of kMaxFileBytes
  // characters.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"overflowing number", R"({"volume": 1e400})"},
      {"deep arrays", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
      {"deep objects",
       [] {
         std::string text;
         for (int i = 0; i < 100000; ++i) text += "{\"a\":";
         return text + "1" + std::string(100000, '}');
       }()},
      {"string at the top", R"("volume")"},
      {"null at the top", "null"},
      {"too large", "{\"a\": \"" + std::string(engine::DataFiles::kMaxFileBytes, 'x') + "\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the first three names a damaged copy can take, so that copies from earlier cases do
    // not add up.
    for (int i = 0; i < 3; ++i) std::filesystem::remove(engine::DataFiles::BrokenCopy(File(), i));
    WriteText(File(), c.text);
    engine::LogCapture log(true);
    Preferences prefs(File());
    EXPECT_EQ(prefs.GetFloat("volume", -1.0f), -1.0f);
    // However the damage is found, it gives one line, not one from the parser and another from the
    // load.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "is malformed ("));
    EXPECT_EQ(ReadText(temp.Path() / "prefs.json.broken"), c.text);
    prefs.SetFloat("volume", 0.5f);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(File()).GetFloat("volume"), 0.5f);
  }
}

TEST_F(PreferencesTest, OlderDamagedCopiesAreKeptToo) {
  for (const char* text : {"first", "second"}) {
    WriteText(File(), text);
    engine::LogCapture log(true);
    EXPECT_FALSE(Preferences(File()).HasKey("a"));
  }
  // The newest damaged copy takes the plain .broken name and the older one moves on to .broken.1.
  // "first" was set aside under the plain name, then made way for "second".
  EXPECT_EQ(ReadText(temp.Path() / "prefs.json.broken"), "second");
  EXPECT_EQ(ReadText(temp.Path() / "prefs.json.broken.1"), "first");
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeverSavedOver) {
  const struct {
    const char* what;
    // Puts something at the preferences path that exists but cannot be read.
    void (*make)(const std::filesystem::path& file);
    const char* reason;
  } cases[] = {
      {"a folder in its place",
       [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
       "it is a folder"},
      // Every read of this file fails with EIO, as a failing disk's do.
      {"a read error",
       [](const std::filesystem::path& file) {
         // Reading this file from its start asks for address 0 of the test's own process, which is
         // not mapped, so Linux answers with EIO. No faulty disk is needed.
         std::filesystem::create_symlink("/proc/self/mem", file);
       },
       "Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case may have left a folder here. For a symbolic link, this removes the link
    // and not its target.
    std::filesystem::remove_all(File());
    c.make(File());
    engine::LogCapture log(true);
    Preferences prefs(File());
    EXPECT_EQ(prefs.GetInt("a", -1), -1);
    ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasContaining(
        LogLevel::Error, "Cannot read the preferences file " + File().string() + ": " + c.reason));
    EXPECT_FALSE(prefs.Save()) << "nothing changed: nothing to refuse, and no second line";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    prefs.SetInt("a", 2);
    // Now there is a change to lose, so the refusal is logged. Writing here would replace contents
    // the store has never seen.
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(
        log.HasContaining(LogLevel::Error, "Not saving the preferences to " + File().string()));
    // No .broken copy appears: failing to read a file does not show that it is damaged, so it
    // stays where it is.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"prefs.json"});
  }
  // A later start that can read the file again uses it as before.
  std::filesystem::remove(File());
  // The link has to be gone before this, or the write would follow it into /proc/self/mem.
  WriteText(File(), R"({"a": 5})");
  Preferences later(File());
  EXPECT_EQ(later.GetInt("a"), 5);
  later.SetInt("a", 6);
  EXPECT_TRUE(later.Save());
}

TEST_F(PreferencesTest, WhatAnInterruptedSaveLeftIsRemovedAtLoad) {
  WriteText(File(), R"({"a": 1})");
  // A temporary file is named after its target, with a dot in front and a random ending. Its text
  // is cut off here, and the load must delete it without taking the 2 from it.
  WriteText(temp.Path() / ".prefs.json.x1Y2z3", R"({"a": 2)");
  EXPECT_EQ(Preferences(File()).GetInt("a"), 1);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferencesTest, PlayingWithoutSavingTouchesNothing) {
  // Set before the store is built, because the load must hold back too: on a writable folder it
  // would rename the damaged file and delete the temporary one.
  engine::App::SetDataFolderWritable(false);
  WriteText(File(), "damaged");
  WriteText(temp.Path() / ".prefs.json.x1Y2z3", "another game's save in progress");
  engine::LogCapture log(true);
  Preferences prefs(File());
  prefs.SetInt("a", 1);
  EXPECT_FALSE(prefs.Save());
  // One line covers the load and the refused save together.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.HasContaining(LogLevel::Error, "left as it is while playing without saving"));
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{".prefs.json.x1Y2z3", "prefs.json"}));
  EXPECT_EQ(ReadText(File()), "damaged");
}

TEST_F(PreferencesTest, ValuesOfOtherKindsAreKeptOnSave) {
  // 3000000000 is above 2147483647, the largest int. It reads as the fallback but must not be cut
  // down or dropped when the file is written again.
  WriteText(File(), R"({"flag": true, "list": [1, 2], "n": 3, "big": 3000000000, "neg": -4})");
  Preferences prefs(File());
  EXPECT_EQ(prefs.GetInt("n"), 3);
  EXPECT_EQ(prefs.GetInt("neg"), -4);
  EXPECT_EQ(prefs.GetInt("big", -1), -1);  // beyond int
  EXPECT_TRUE(prefs.HasKey("flag"));
  prefs.SetInt("n", 4);
  ASSERT_TRUE(prefs.Save());
  // Only "n" differs. The bool, the list and the large number have no setter here, yet they
  // survive with the order of the keys.
  EXPECT_EQ(nlohmann::ordered_json::parse(ReadText(File())),
            nlohmann::ordered_json::parse(
                R"({"flag": true, "list": [1, 2], "n": 4, "big": 3000000000, "neg": -4})"));
}

TEST_F(PreferencesTest, SharedStoreFollowsTheDataFolder) {
  engine::App::SetDataFolder(temp.Path() / "one");
  Preferences& first = Preferences::Shared();
  EXPECT_EQ(first.File(), temp.Path() / "one/prefs.json");
  // Left unsaved on purpose: no Save follows for this store.
  first.SetInt("a", 1);

  // Unsaved changes go to the file of the folder they were made under.
  engine::App::SetDataFolder(temp.Path() / "two");
  Preferences& second = Preferences::Shared();
  EXPECT_EQ(second.File(), temp.Path() / "two/prefs.json");
  EXPECT_FALSE(second.HasKey("a"));
  // Read from the disk through a separate store: moving to the second folder must have written the
  // change under the first.
  EXPECT_EQ(Preferences(temp.Path() / "one/prefs.json").GetInt("a"), 1);
  second.SetInt("b", 2);
  ASSERT_TRUE(second.Save());
}

}  // namespace
