/*
 * Runs a saved-data controller against real files in a temporary folder and checks the file text,
 * the log and the events. Data is loaded on the first call of SavedData(): a readable file fills
 * the record, while a missing or damaged one leads to FillInitialData and an immediate save. Later
 * changes stay in memory until SaveData() or ResetData() writes them. The remaining tests cover
 * broken copies, refused paths, failed writes and the lookup of missing JSON members.
 */
#include "engine/assets/Json.h"
#include "toolkit/persistence/SavedDataController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "tests/engine/platform/TempFolder.h"
#include "toolkit/persistence/PersitantDataUtils.h"
#include "toolkit/persistence/SerializableDictionary.h"

namespace persistence_test {

struct Progress {
  int level = 0;
  Varn::LumoToolkit::Persistence::SerializableDictionary<std::string, int> items;
};

class ProgressController : public Varn::LumoToolkit::Persistence::SavedDataController<Progress> {
 public:
  // Tells a fresh start from a load: it stays 0 when the record came from a file.
  int fills = 0;

 protected:
  void FillInitialData(Progress& initialData) override {
    ++fills;
    initialData.level = 1;
    initialData.items.Add("start", 3);
  }
};

}  // namespace persistence_test

// These names are the JSON member names, and kInitialText expects them in this order, so a change
// here changes the files the tests compare.
ENGINE_FIELDS(persistence_test::Progress, void) {
  t.Field("level", &persistence_test::Progress::level);
  t.Field("items", &persistence_test::Progress::items);
}
ENGINE_FIELDS(persistence_test::ProgressController,
              Varn::LumoToolkit::Persistence::SavedDataController<persistence_test::Progress>) {}

namespace {

using engine::LogLevel;
using persistence_test::ProgressController;
using testing_support::ReadText;
using testing_support::WriteText;
using Varn::LumoToolkit::Persistence::PersitantDataUtils;

// The exact text of a save after FillInitialData. A dictionary is stored as two parallel arrays,
// so the entry start = 3 becomes keys ["start"] and values [3].
constexpr const char* kInitialText = R"({"level":1,"items":{"keys":["start"],"values":[3]}})";

class SavedDataControllerTest : public ::testing::Test {
 protected:
  SavedDataControllerTest() { engine::App::SetDataFolder(temp.Path()); }

  // The listener is attached before the first SavedData() call, and since loading waits for that
  // call, saves also counts the save made by a first start.
  ProgressController& MakeController(const std::string& path = "progress.json") {
    auto* controller = engine::SceneObject::Create("Saved")->Add<ProgressController>();
    controller->SetDataPath(path);
    controller->onStoredPlayerDataUpdated.Add([this] { ++saves; });
    return *controller;
  }
  std::filesystem::path File() const { return temp.Path() / "progress.json"; }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    // Directory iteration has no fixed order, so the names are sorted before tests compare them
    // with a list.
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Members are destroyed in reverse order: the runtime goes first, while the log capture and the
  // folder still exist.
  testing_support::TempFolder temp;
  engine::LogCapture log{true};
  engine::Runtime runtime;
  int saves = 0;
};

TEST_F(SavedDataControllerTest, FirstStartLogsTheLoadAndWritesInitialDataAtOnce) {
  ProgressController& controller = MakeController();
  EXPECT_EQ(saves, 0) << "nothing is loaded before first use";
  EXPECT_EQ(controller.SavedData().level, 1);
  EXPECT_TRUE(log.Has(LogLevel::Info, "Loading " + temp.Path().string() + "/progress.json"));
  EXPECT_EQ(controller.fills, 1);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(ReadText(File()), kInitialText);
  // A missing file is a normal first start and must not be logged as an error.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(SavedDataControllerTest, SavedRecordIsReadBackAndKeptInMemory) {
  {
    // The block ends only the reference; the first controller stays in the scene. The second one
    // has a record of its own, so level 8 can reach it only through the file.
    ProgressController& first = MakeController();
    first.SavedData().level = 8;
    first.SavedData().items["gem"] = 2;
    first.SaveData();
  }
  ProgressController& second = MakeController();
  EXPECT_EQ(second.SavedData().level, 8);
  EXPECT_EQ(second.SavedData().items.At("gem"), 2);
  EXPECT_EQ(second.fills, 0);
  second.SetSavedData(persistence_test::Progress{});
  EXPECT_EQ(second.SavedData().level, 0) << "writing the record replaces it in memory";
  // Reads the file straight into the controller's live record. The file still holds level 8,
  // although SetSavedData has put 0 in memory.
  EXPECT_EQ(PersitantDataUtils::LoadData(std::string("progress.json"), second.SavedData()), true);
  EXPECT_EQ(second.SavedData().level, 8) << "and saves nothing";
}

TEST_F(SavedDataControllerTest, DictionaryWithMoreKeysThanValuesFallsBackWithTheExactMessage) {
  // Valid JSON whose arrays differ in length. The whole record is given up, not just the
  // dictionary: level comes back as 1, not 5. The damaged text is kept under .broken before the
  // initial data takes its place.
  WriteText(File(), R"({"level":5,"items":{"keys":["a","b"],"values":[1]}})");
  ProgressController& controller = MakeController();
  EXPECT_EQ(controller.SavedData().level, 1);
  EXPECT_TRUE(log.HasContaining(LogLevel::Error,
                                "there are 2 keys and 1 values after deserialization. Make sure "
                                "that both key and value types are serializable."));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_EQ(ReadText(File()), kInitialText);
  EXPECT_EQ(ReadText(temp.Path() / "progress.json.broken"),
            R"({"level":5,"items":{"keys":["a","b"],"values":[1]}})");
}

TEST_F(SavedDataControllerTest, ResetDataRaisesTheEventOnceAndRewritesTheFile) {
  ProgressController& controller = MakeController();
  controller.SavedData().level = 40;
  controller.SaveData();
  // The first start and SaveData() have each raised the event by now, so the count is cleared to
  // see ResetData() alone.
  saves = 0;
  controller.ResetData();
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(controller.SavedData().level, 1);
  EXPECT_EQ(ReadText(File()), kInitialText);
}

TEST_F(SavedDataControllerTest, ThrowingListenerIsLoggedAndTheSaveGoesOn) {
  ProgressController& controller = MakeController();
  controller.onStoredPlayerDataUpdated.Add([] { throw std::runtime_error("listener broke"); });
  // This first access already saves the initial data, so the listener throws here and again in
  // SaveData(). Level 3 in the file shows that the later save was completed despite the exception.
  controller.SavedData().level = 3;
  controller.SaveData();
  EXPECT_TRUE(log.Has(LogLevel::Error, "listener broke"));
  EXPECT_EQ(ReadText(File()), R"({"level":3,"items":{"keys":["start"],"values":[3]}})");
}

TEST_F(SavedDataControllerTest, OnlyTheNewestBrokenCopiesAreKept) {
  // The newest copy has no number and older ones move up. The last text, "damaged 4", shows that
  // three copies are kept over five rounds: 4 is in .broken, 3 in .broken.1 and 2 in .broken.2,
  // while 0 and 1 are dropped.
  for (int i = 0; i < PersitantDataUtils::kBrokenCopiesKept + 2; ++i) {
    WriteText(File(), "damaged " + std::to_string(i));
    persistence_test::Progress out;
    EXPECT_FALSE(PersitantDataUtils::LoadData(std::string("progress.json"), out));
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"progress.json.broken", "progress.json.broken.1",
                                                 "progress.json.broken.2"}));
  EXPECT_EQ(ReadText(temp.Path() / "progress.json.broken"), "damaged 4");
  EXPECT_EQ(ReadText(temp.Path() / "progress.json.broken.2"), "damaged 2");
}

TEST_F(SavedDataControllerTest, SavingLeavesNoTemporaryFileBehind) {
  ProgressController& controller = MakeController();
  for (int i = 0; i < 5; ++i) {
    controller.SavedData().level = i;
    controller.SaveData();
  }
  // Compares the whole folder listing, so a leftover file of any name would fail the test.
  EXPECT_EQ(Entries(), std::vector<std::string>{"progress.json"});
}

TEST_F(SavedDataControllerTest, RemoveDataDeletesOnlyAnExistingFile) {
  PersitantDataUtils::RemoveData("missing.json");
  EXPECT_TRUE(Entries().empty());
  ASSERT_TRUE(PersitantDataUtils::WriteText("progress.json", "{}").Saved());
  PersitantDataUtils::RemoveData("progress.json");
  EXPECT_TRUE(Entries().empty());
}

TEST_F(SavedDataControllerTest, PathsLeavingTheDataFolderAreRefused) {
  const std::filesystem::path outside = temp.Path() / "outside";
  // The target folder must exist: a write into a missing folder fails anyway, and the emptiness
  // check below would then prove nothing.
  std::filesystem::create_directories(outside);
  std::filesystem::create_directories(temp.Path() / "data");
  engine::App::SetDataFolder(temp.Path() / "data");
  // The third path shows why the parts have to be resolved: a/.. cancels out and the next ..
  // climbs out of data. The path "." names the folder itself, not a file in it. A refused path
  // still yields a usable record in memory.
  for (const std::string& path :
       {(outside / "abs.json").string(), std::string("../outside/up.json"),
        std::string("a/../../outside/deep.json"), std::string(""), std::string(".")}) {
    SCOPED_TRACE(path);
    log.Clear();
    ProgressController& controller = MakeController(path);
    EXPECT_EQ(controller.SavedData().level, 1) << "initial data in memory";
    controller.SaveData();
    EXPECT_TRUE(log.Has(LogLevel::Error, "Refusing the data path '" + path +
                                             "': it must name a file inside the data folder"));
    EXPECT_TRUE(std::filesystem::is_empty(outside));
  }
  EXPECT_TRUE(std::filesystem::is_empty(temp.Path() / "data"));
}

TEST_F(SavedDataControllerTest, NestedFolderInsideTheDataFolderIsAccepted) {
  // Saving does not create folders, as the failed write test shows, so slot has to be there first.
  // The "./" part is dropped when the path is resolved.
  std::filesystem::create_directories(temp.Path() / "slot");
  ProgressController& controller = MakeController("slot/./progress.json");
  EXPECT_EQ(controller.SavedData().level, 1);
  EXPECT_EQ(ReadText(temp.Path() / "slot/progress.json"), kInitialText);
}

TEST_F(SavedDataControllerTest, FailedWriteIsLoggedAndTheRecordKeepsItsValues) {
  ProgressController& controller = MakeController("no-such-folder/progress.json");
  // The first access already tries to save and fails. Listening for failures and clearing the log
  // only afterwards leaves exactly one failure, the one from SaveData().
  controller.SavedData().level = 12;
  std::vector<std::string> failures;
  controller.onSaveFailed.Add([&failures](const std::string& why) { failures.push_back(why); });
  log.Clear();
  controller.SaveData();
  EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Cannot save "));
  EXPECT_EQ(controller.SavedData().level, 12);
  EXPECT_EQ(controller.LastSave().status, Varn::LumoToolkit::Persistence::SaveStatus::Failed);
  EXPECT_EQ(failures, std::vector<std::string>{"No such file or directory"});
}

TEST_F(SavedDataControllerTest, TheRecordTheFirstStartSavesIsTheRecordKept) {
  ProgressController& controller = MakeController();
  bool changed = false;
  controller.onStoredPlayerDataUpdated.Add([&] {
    // The later SaveData() raises the event again, and this guard keeps it from changing the
    // record twice. The flag is set before SavedData() is called from inside the event.
    if (changed) return;
    changed = true;
    controller.SavedData().level = 9;
  });
  EXPECT_EQ(controller.SavedData().level, 9);
  // Level 9 is in the file although the listener set it during the first save, so the event comes
  // before the record is written out. The listener must also get the same record that the
  // controller goes on using.
  EXPECT_EQ(ReadText(File()), R"({"level":9,"items":{"keys":["start"],"values":[3]}})");
  controller.SavedData().items["gem"] = 1;
  controller.SaveData();
  EXPECT_EQ(ReadText(File()), R"({"level":9,"items":{"keys":["start","gem"],"values":[3,1]}})");
}

TEST_F(SavedDataControllerTest, RequiredMembersNameTheFirstOneMissing) {
  // A * stands for each element of an array. The result is the path up to the first absent member,
  // with the real index in place of the *: for {} it is /items, not /items/keys, and a second
  // element without id gives /list/1/id. An empty array has nothing to miss.
  const std::string_view required[] = {"/items/keys", "/list/*/id"};
  const struct {
    const char* json;
    const char* missing;
  } cases[] = {
      {R"({"items":{"keys":[]},"list":[{"id":1},{"id":2}]})", ""},
      {R"({"items":{"keys":[]},"list":[]})", ""},
      {R"({})", "/items"},
      {R"({"items":{}})", "/items/keys"},
      {R"({"items":{"keys":[]},"list":[{"id":1},{"idd":2}]})", "/list/1/id"},
      // Members of the wrong kind are the reader's to report.
      {R"({"items":3,"list":"none"})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(PersitantDataUtils::FindMissingMember(engine::Json::parse(c.json), required),
              c.missing);
  }
}

}  // namespace
