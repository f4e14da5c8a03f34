#include "game/progress/SavedDataCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/RecordJson.h"
#include "game/progress/SavedData.h"
#include "game/progress/SavedDataTUType.h"

namespace {

struct Kind {
  int category;
  std::string id;
  std::int64_t count;
};

SavedData Progress(const std::vector<Kind>& kinds, bool vibration = true, bool audio = true) {
  SavedData data;
  for (const Kind& kind : kinds)
    data.inventory.SetCount(
        SavedDataTUType(static_cast<SavedDataTUCategory>(kind.category), kind.id), kind.count);
  data.vibrationEnabled = vibration;
  data.audioEnabled = audio;
  return data;
}

// The writer's thread makes the progress file from the copy: it must be the very text the
// record's JSON is, byte for byte, for every progress a player or a hand-edited file can hold.
TEST(SavedDataCopy, TheTextIsTheRecordsJsonByteForByte) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
  std::vector<Kind> many;
  for (int i = 0; i < 40; ++i) many.push_back({i % 12, "skin " + std::to_string(i), i * 1000003});
  const struct {
    const char* what;
    SavedData data;
  } cases[] = {
      {"first start", Progress({})},
      {"a level played", Progress({{11, "", 1}, {0, "", 25}, {10, "", 9000000000}})},
      {"switches off", Progress({{0, "", 3}}, false, false)},
      {"largest and smallest counts", Progress({{0, "", kMost}, {10, "", kLeast}, {11, "", -1}})},
      {"categories the game does not know",
       Progress({{99, "x", 1}, {-3, "", 2}, {1 << 30, "", 0}})},
      {"unicode ids",
       Progress({{1, "é", 1}, {1, "日本語", 2}, {1, "🎈 ball", 3}, {1, "e\u0301", 4}})},
      {"ids to escape", Progress({{1, "line\nbreak\ttab", 1},
                                  {1, "quote \" and \\ slash", 2},
                                  {1, "\x01\x1f", 3},
                                  {1, "\x7f", 4},
                                  {1, "/</script>", 5}})},
      {"ids that are not UTF-8",
       Progress({{1, "\xff\xfe", 1}, {1, "a\xc3", 2}, {1, "\xed\xa0\x80", 3}})},
      {"a long id", Progress({{1, std::string(300, 'k'), 7}})},
      {"many kinds", Progress(many, true, false)},
  };
  // One copy and one text for every case, as the save writer keeps them: what a larger progress
  // left in them never shows in a smaller one's text.
  SavedDataCopy copy;
  std::string text = "left from before";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    copy.CopyFrom(c.data);
    copy.WriteText(text);
    EXPECT_EQ(text, engine::RecordToJson(c.data));
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", again after the others");
    copy.CopyFrom(c.data);
    copy.WriteText(text);
    EXPECT_EQ(text, engine::RecordToJson(c.data));
  }
}

TEST(SavedDataCopy, TheCopyKeepsTheProgressAsItWasWhenCopied) {
  SavedData data = Progress({{11, "", 4}, {0, "", 10}});
  const std::string before = engine::RecordToJson(data);
  SavedDataCopy copy;
  copy.CopyFrom(data);
  data.inventory.AddReward(SavedDataTUType::CURRENCY, 5);
  data.inventory.AddReward(SavedDataTUType::BEST_SCORE_DEFAULT, 50);
  data.audioEnabled = false;
  std::string text;
  copy.WriteText(text);
  EXPECT_EQ(text, before);
}

}  // namespace
