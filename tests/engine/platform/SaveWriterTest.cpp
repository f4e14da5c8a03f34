#include "engine/platform/SaveWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::SaveOutcome;
using engine::SaveWriter;
using testing_support::ReadText;
using testing_support::WriteText;

class SaveWriterTest : public ::testing::Test {
 protected:
  std::filesystem::path Path(const std::string& name) const { return temp.Path() / name; }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::TempFolder temp;
};

TEST_F(SaveWriterTest, ABurstForOneFileEndsWithItsLastTextAndTellsEveryTextOnce) {
  SaveWriter writer;
  constexpr int kTexts = 50;
  std::map<std::string, std::vector<SaveOutcome>> told;
  for (int i = 0; i < kTexts; ++i) {
    const std::string text = "a " + std::to_string(i);
    writer.Submit(Path("a.json"), text,
                  [&told, text](const SaveOutcome& outcome) { told[text].push_back(outcome); });
  }
  writer.Submit(Path("b.json"), "b", [&told](const SaveOutcome& o) { told["b"].push_back(o); });
  writer.Flush();

  EXPECT_EQ(ReadText(Path("a.json")), "a 49");
  EXPECT_EQ(ReadText(Path("b.json")), "b");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.json", "b.json"})) << "no temporary left";
  ASSERT_EQ(told.size(), kTexts + 1u);
  for (const auto& [text, outcomes] : told) {
    SCOPED_TRACE(text);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_NE(outcomes[0].written, outcomes[0].superseded) << "written, or replaced unwritten";
    EXPECT_EQ(outcomes[0].error, "");
  }
  EXPECT_TRUE(told["a 49"][0].written);
  EXPECT_TRUE(told["b"][0].written);
  EXPECT_GE(writer.FilesWritten(), 2u);
  EXPECT_LE(writer.FilesWritten(), kTexts + 1u);
  EXPECT_EQ(writer.Undelivered(), 0u);
}

TEST_F(SaveWriterTest, OutcomesAreToldOnTheMainThreadOnlyWhenDelivered) {
  SaveWriter writer;
  std::vector<std::thread::id> toldOn;
  writer.Submit(Path("a.json"), "first", [&](const SaveOutcome& outcome) {
    toldOn.push_back(std::this_thread::get_id());
    // A listener may save again from its outcome: told at a later delivery.
    if (outcome.written)
      writer.Submit(Path("a.json"), "again",
                    [&](const SaveOutcome&) { toldOn.push_back(std::this_thread::get_id()); });
  });
  EXPECT_TRUE(toldOn.empty()) << "never from inside Submit";
  writer.Wait();
  EXPECT_EQ(ReadText(Path("a.json")), "first");
  EXPECT_TRUE(toldOn.empty()) << "waiting delivers nothing";
  EXPECT_EQ(writer.Undelivered(), 1u);
  writer.Deliver();
  ASSERT_EQ(toldOn.size(), 1u);
  writer.Flush();
  EXPECT_EQ(ReadText(Path("a.json")), "again");
  EXPECT_EQ(toldOn, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

TEST_F(SaveWriterTest, ADeliveryRunsOneDeferredMakerAndAWaitRunsThemAll) {
  SaveWriter writer;
  std::vector<std::string> made;
  const auto maker = [&](const std::string& name) {
    return [&, name] {
      made.push_back(name);
      writer.Submit(Path(name), "made " + std::to_string(made.size()), {});
    };
  };
  writer.Defer(maker("a.json"));
  writer.Defer(maker("b.json"));
  EXPECT_TRUE(made.empty()) << "never at once";
  writer.Deliver();
  EXPECT_EQ(made, std::vector<std::string>{"a.json"}) << "one text a frame, the first first";
  writer.Deliver();
  EXPECT_EQ(made, (std::vector<std::string>{"a.json", "b.json"}));
  writer.Deliver();
  EXPECT_EQ(made.size(), 2u) << "each runs once";

  writer.Defer(maker("a.json"));
  writer.Defer(maker("c.json"));
  writer.Wait(Path("a.json"));
  EXPECT_EQ(made, (std::vector<std::string>{"a.json", "b.json", "a.json", "c.json"}));
  EXPECT_EQ(ReadText(Path("a.json")), "made 3") << "written before the wait for it ends";
  writer.Flush();
  EXPECT_EQ(ReadText(Path("c.json")), "made 4");
}

TEST_F(SaveWriterTest, AFailedWriteIsToldWithItsReasonAndLeavesThePreviousFile) {
  WriteText(Path("taken"), "old");
  std::filesystem::create_directories(Path("folder.json/inside"));
  const struct {
    const char* name;
    const char* error;
  } cases[] = {
      {"missing/a.json", "No such file or directory"},
      {"folder.json", "Is a directory"},
  };
  SaveWriter writer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SaveOutcome> told;
    writer.Submit(Path(c.name), "new", [&told](const SaveOutcome& o) { told.push_back(o); });
    writer.Submit(Path("taken"), "kept", {});
    writer.Flush();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].written);
    EXPECT_FALSE(told[0].superseded);
    EXPECT_EQ(told[0].error, c.error);
    EXPECT_EQ(ReadText(Path("taken")), "kept") << "other files are written all the same";
  }
  EXPECT_TRUE(std::filesystem::exists(Path("folder.json/inside")));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"folder.json", "taken"}));
}

TEST_F(SaveWriterTest, AWriterThatGoesFirstWritesWhatItHolds) {
  {
    SaveWriter writer;
    for (const char* name : {"a.json", "b.json", "c.json"}) writer.Submit(Path(name), name, {});
  }
  for (const char* name : {"a.json", "b.json", "c.json"}) EXPECT_EQ(ReadText(Path(name)), name);
}

}  // namespace
