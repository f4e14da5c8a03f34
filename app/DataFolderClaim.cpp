/*
 * Claims the data folder for a run by taking a file lock and turning the lock's status into go or
 * stop. The writable flag is set before anything else, so later code that asks App about the
 * folder sees the choice.
 */
#include "app/DataFolderClaim.h"

#include <cstdio>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/App.h"

namespace app {

bool DataFolderClaim::Take(bool noSave) {
  engine::App::SetDataFolderWritable(!noSave);
  const std::filesystem::path folder = engine::App::DataFolder();
  if (noSave) {
    engine::Log::Warning("Playing without saving: nothing is written to " + folder.string());
    return true;
  }
  // Kept in the member, not a local, so the lock lasts as long as this claim object.
  lock_ = engine::DataFolderLock::TryTake(folder);
  switch (lock_->GetStatus()) {
    case engine::DataFolderLock::Status::Held:
      return true;
    case engine::DataFolderLock::Status::Busy: {
      // A detail of "pid 12" prints as " (pid 12)"; an empty one adds nothing.
      const std::string holder = lock_->Detail().empty() ? "" : " (" + lock_->Detail() + ")";
      std::fputs(fmt::format("puffball: another game{} is using the data folder {}; close it, "
                             "or add --no-save to play without saving\n",
                             holder, folder.string())
                     .c_str(),
                 stderr);
      return false;
    }
    case engine::DataFolderLock::Status::Failed:
      engine::Log::Warning(fmt::format(
          "Cannot lock the data folder {} ({}): a second game started on it would not be "
          "stopped",
          folder.string(), lock_->Detail()));
      return true;
  }
  return true;
}

}  // namespace app
