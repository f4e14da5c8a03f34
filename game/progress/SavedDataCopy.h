#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/progress/SavedData.h"

/// The progress as its file holds it, copied for the save writer. CopyFrom, on the main thread,
/// allocates nothing once the copy has held as many kinds (and ids as long) as the progress
/// holds; WriteText, on the writer's thread, makes the file's text from the copy alone: the very
/// bytes engine::RecordToJson gives the progress.
class SavedDataCopy {
 public:
  void CopyFrom(const SavedData& data);
  void WriteText(std::string& text) const;

 private:
  struct Count {
    std::int64_t category = 0;
    std::string id;
    std::int64_t count = 0;
  };

  std::vector<Count> counts_;  // the first used_ hold the inventory, in its order
  std::size_t used_ = 0;
  bool vibrationEnabled_ = true;
  bool audioEnabled_ = true;
};
