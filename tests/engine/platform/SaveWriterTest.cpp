/*
 * Hands texts and slots to a SaveWriter, whose own thread writes the files, and checks what lands
 * on the disk and what is reported. Submit takes a finished text, Defer a function that makes one
 * later, and Due a slot to be copied. Deliver is the step made once a frame: it runs one deferred
 * maker or copies one slot, and tells outcomes on the calling thread. Wait gets everything written
 * without telling outcomes, and Flush does both. Newer contents for a file may replace older ones
 * not yet written.
 */
#include "engine/platform/SaveWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SaveSlot.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::SaveOutcome;
using engine::SaveWriter;
using testing_support::ReadText;
using testing_support::WriteText;

// A record of one text saved through a slot: each copy is the text. Its text is made slowly: a
// copy that changes meanwhile was torn, filled by the main thread while the writer held it.
class TextSlot final : public engine::SaveSlot {
 public:
  explicit TextSlot(std::filesystem::path to) : file(std::move(to)) {}
  // Leave has to be called here and not in the base destructor: the writer's thread may still call
  // MakeText, which needs this class and its copies_ intact.
  ~TextSlot() { Leave(); }

  std::string record;
  std::filesystem::path file;
  int captures = 0;
  std::vector<SaveOutcome> told;
  // Set on the writer's thread inside a const method and read by the test, hence mutable and
  // atomic.
  mutable std::atomic<bool> torn{false};

 protected:
  // Names the file with every copy, so a changed path counts from the next copy on and not for
  // those already handed over.
  bool Capture(int copy) override {
    ++captures;
    SetFile(file);
    copies_[static_cast<std::size_t>(copy)] = record;
    return true;
  }
  void MakeText(int copy, std::string& text) const override {
    text = copies_[static_cast<std::size_t>(copy)];
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (text != copies_[static_cast<std::size_t>(copy)]) torn = true;
  }
  void Told(const SaveOutcome& outcome) override { told.push_back(outcome); }

 private:
  // The slot base picks the index, so one copy can be filled while the thread still reads another.
  std::array<std::string, kCopies> copies_;
};

class SaveWriterTest : public ::testing::Test {
 protected:
  std::filesystem::path Path(const std::string& name) const { return temp.Path() / name; }
  // Sorted for comparing. It also shows any temporary file a write left behind.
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
    // The text is captured by value, since the loop's string is gone when the outcome is told. The
    // map needs no lock, because outcomes are told on this thread, during the Flush.
    writer.Submit(Path("a.json"), text,
                  [&told, text](const SaveOutcome& outcome) { told[text].push_back(outcome); });
  }
  writer.Submit(Path("b.json"), "b", [&told](const SaveOutcome& o) { told["b"].push_back(o); });
  writer.Flush();

  EXPECT_EQ(ReadText(Path("a.json")), "a 49");
  EXPECT_EQ(ReadText(Path("b.json")), "b");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.json", "b.json"})) << "no temporary left";
  // Fifty texts for one file and one for the other: each must be told, even if it was never
  // written.
  ASSERT_EQ(told.size(), kTexts + 1u);
  for (const auto& [text, outcomes] : told) {
    SCOPED_TRACE(text);
    ASSERT_EQ(outcomes.size(), 1u);
    // Exactly one of the two flags is set. Being replaced by a newer text is no error, so the
    // reason stays empty.
    EXPECT_NE(outcomes[0].written, outcomes[0].superseded) << "written, or replaced unwritten";
    EXPECT_EQ(outcomes[0].error, "");
  }
  EXPECT_TRUE(told["a 49"][0].written);
  EXPECT_TRUE(told["b"][0].written);
  // How many of the fifty are written depends on how the thread keeps up: at least the last text
  // of each file, at most all 51.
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
  // The text is on the disk, but its outcome is held until somebody asks for it.
  EXPECT_EQ(writer.Undelivered(), 1u);
  writer.Deliver();
  // One entry, not two: the text submitted from inside this delivery is not told by it, even if
  // the thread has already written it.
  ASSERT_EQ(toldOn.size(), 1u);
  writer.Flush();
  EXPECT_EQ(ReadText(Path("a.json")), "again");
  EXPECT_EQ(toldOn, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

TEST_F(SaveWriterTest, ADeliveryRunsOneDeferredMakerAndAWaitRunsThemAll) {
  SaveWriter writer;
  std::vector<std::string> made;
  // The name is copied into the inner function because the parameter ends when the maker is
  // returned. The number in the text is the count of makers run so far, so it shows which run
  // wrote a file.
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
  // A deferred function names its file only when it runs, so waiting for one file has to run them
  // all, c.json's included.
  writer.Wait(Path("a.json"));
  EXPECT_EQ(made, (std::vector<std::string>{"a.json", "b.json", "a.json", "c.json"}));
  // Two makers ran before, so this was the third run and c.json got the fourth.
  EXPECT_EQ(ReadText(Path("a.json")), "made 3") << "written before the wait for it ends";
  writer.Flush();
  EXPECT_EQ(ReadText(Path("c.json")), "made 4");
}

TEST_F(SaveWriterTest, AFailedWriteIsToldWithItsReasonAndLeavesThePreviousFile) {
  WriteText(Path("taken"), "old");
  // With something inside it, this folder cannot be replaced by a file.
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
    // Queued behind the failing text, to show that one failure does not stop the thread.
    writer.Submit(Path("taken"), "kept", {});
    writer.Flush();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].written);
    EXPECT_FALSE(told[0].superseded);
    EXPECT_EQ(told[0].error, c.error);
    EXPECT_EQ(ReadText(Path("taken")), "kept") << "other files are written all the same";
  }
  EXPECT_TRUE(std::filesystem::exists(Path("folder.json/inside")));
  // The missing folder was not created, and neither failure left a temporary file.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"folder.json", "taken"}));
}

// No Flush here: the destructor alone must write all three. The names differ, so none of them can
// replace another.
TEST_F(SaveWriterTest, AWriterThatGoesFirstWritesWhatItHolds) {
  {
    SaveWriter writer;
    for (const char* name : {"a.json", "b.json", "c.json"}) writer.Submit(Path(name), name, {});
  }
  for (const char* name : {"a.json", "b.json", "c.json"}) EXPECT_EQ(ReadText(Path(name)), name);
}

TEST_F(SaveWriterTest, ASlotWritesItsLatestCopyWholeAndIsToldOnceItIsOnTheDisk) {
  SaveWriter writer;
  TextSlot slot(Path("a.json"));
  // Saves as fast as frames can ask, while the thread writes: every copy it takes is whole.
  constexpr int kSaves = 300;
  for (int i = 0; i < kSaves; ++i) {
    // Neighbouring records differ in letter and in length, so a copy refilled while it was being
    // read cannot go unnoticed.
    slot.record = std::string(2000 + i, static_cast<char>('a' + i % 26));
    writer.Due(slot);
    // Asking twice before a delivery still gives one copy, which the count after the loop
    // confirms.
    writer.Due(slot);
    writer.Deliver();
    std::this_thread::sleep_for(std::chrono::microseconds(20));  // a frame's other work
  }
  EXPECT_EQ(slot.captures, kSaves) << "one copy however many saves asked for it";
  writer.Flush();
  // Checked after the Flush, when the thread has no copy left to read.
  EXPECT_FALSE(slot.torn);
  EXPECT_EQ(ReadText(Path("a.json")), slot.record);
  EXPECT_FALSE(slot.Busy());
  ASSERT_FALSE(slot.told.empty());
  for (const SaveOutcome& outcome : slot.told) EXPECT_TRUE(outcome.written);
  // Copies replaced before they were written are not told one by one, unlike submitted texts, so
  // there can be fewer outcomes than captures.
  EXPECT_LE(slot.told.size(), writer.FilesWritten()) << "told only once the latest is written";
  EXPECT_EQ(Entries(), std::vector<std::string>{"a.json"}) << "no temporary left";

  // Moved to another file: the copies handed over for the first are written there first.
  slot.record = "before";
  writer.Due(slot);
  writer.Deliver();
  // The copy made by the delivery above may still be unwritten. It belongs to a.json, and the
  // change of path must neither redirect nor drop it.
  slot.file = Path("b.json");
  slot.record = "after";
  writer.Due(slot);
  writer.Flush();
  EXPECT_EQ(ReadText(Path("a.json")), "before");
  EXPECT_EQ(ReadText(Path("b.json")), "after");
}

TEST_F(SaveWriterTest, ADeliveryCopiesOneSlotAndAWaitCopiesThemAll) {
  SaveWriter writer;
  TextSlot a(Path("a.json"));
  TextSlot b(Path("b.json"));
  TextSlot c(Path("c.json"));
  a.record = "a";
  b.record = "b";
  writer.Due(a);
  writer.Due(b);
  writer.Deliver();
  EXPECT_EQ(a.captures + b.captures, 1) << "one copy a frame";
  EXPECT_EQ(a.captures, 1) << "the first due first";
  writer.Deliver();
  EXPECT_EQ(b.captures, 1);

  a.record = "aa";
  c.record = "c";
  writer.Due(a);
  writer.Due(c);
  // The deliveries above may or may not have told the first copy already, depending on the thread,
  // so the test compares with the number at this point.
  const std::size_t told = a.told.size();
  writer.Wait(Path("a.json"));
  EXPECT_EQ(a.captures, 2);
  // Waiting for a.json copies this slot as well, though its file is another one.
  EXPECT_EQ(c.captures, 1);
  EXPECT_EQ(ReadText(Path("a.json")), "aa") << "written before the wait for it ends";
  EXPECT_EQ(a.told.size(), told) << "waiting tells nothing";
  writer.Flush();
  EXPECT_EQ(ReadText(Path("b.json")), "b");
  EXPECT_EQ(ReadText(Path("c.json")), "c");
}

TEST_F(SaveWriterTest, ASlotsFailedCopyIsToldWithItsReasonBeforeALaterCopyWritten) {
  engine::LogCapture log{true};
  SaveWriter writer;
  TextSlot slot(Path("missing/a.json"));
  slot.record = "first";
  writer.Due(slot);
  // Copies the slot and lets the write fail while the folder is still missing. Creating the folder
  // before this returns would let the first copy succeed.
  writer.Wait();
  std::filesystem::create_directory(Path("missing"));
  slot.record = "second";
  writer.Due(slot);
  writer.Wait();
  EXPECT_TRUE(slot.told.empty()) << "told only when delivered";
  writer.Deliver();
  // The failure is kept beside the later success and told first, so a listener hears of it even
  // though the file is fine by now.
  ASSERT_EQ(slot.told.size(), 2u);
  EXPECT_FALSE(slot.told[0].written);
  EXPECT_EQ(slot.told[0].error, "No such file or directory");
  EXPECT_TRUE(slot.told[1].written);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Cannot save " + Path("missing/a.json").string() +
                                                   ": No such file or directory"));
  EXPECT_EQ(ReadText(Path("missing/a.json")), "second");
}

TEST_F(SaveWriterTest, ASlotThatLeavesAndAWriterThatGoesFirstWriteWhatWasHandedOver) {
  {
    SaveWriter writer;
    // Declared after the writer and so destroyed before it: its Leave must see the copy handed
    // over written.
    TextSlot slot(Path("a.json"));
    slot.record = "kept";
    writer.Due(slot);
    writer.Deliver();  // handed over; the thread may not have begun
  }
  EXPECT_EQ(ReadText(Path("a.json")), "kept");
  // Declared outside the block, so here the writer goes first and its destructor writes the copy.
  // The slot's own Leave runs later, when that writer no longer exists.
  TextSlot outlives(Path("b.json"));
  {
    SaveWriter writer;
    outlives.record = "kept too";
    writer.Due(outlives);
    writer.Deliver();
  }
  EXPECT_EQ(ReadText(Path("b.json")), "kept too");
}

}  // namespace
