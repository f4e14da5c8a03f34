// The browser's claim on the data folder: a lock of the browser's Web Locks, named after the
// folder, asked for before the game starts and held by the page until it goes. Tabs of one
// browser share the folder's IndexedDB copy, so a second tab on it would overwrite the
// first's progress with its own at its next save: it stops instead, with the same line as a
// second game on the desktop (the page shows it), unless it plays without saving (?no-save).
#include "app/DataFolderClaim.h"

#include <emscripten.h>

#include <array>
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/App.h"

namespace {

// What the browser answered; set once, before the game starts.
enum class Answer { NotAsked = 0, Held = 1, Busy = 2, Unavailable = 3 };

Answer answer = Answer::NotAsked;
std::array<char, 256> answerDetail{};  // why the lock is unavailable
void (*answeredCallback)() = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void puffball_folder_lock_answered(int state) {
  answer = static_cast<Answer>(state);
  if (void (*then)() = answeredCallback) {
    answeredCallback = nullptr;
    then();
  }
}

// clang-format off
EM_JS(void, puffball_folder_lock_request, (const char* folder, char* detail, int detailSize), {
  let answered = false;
  const answer = (state, why) => {
    if (answered) return;
    answered = true;
    if (why) stringToUTF8(String(why), detail, detailSize);
    // Out of the lock's callback, so that whatever the game does next is not taken for the
    // request's failure.
    setTimeout(() => _puffball_folder_lock_answered(state), 0);
  };
  if (typeof navigator === 'undefined' || !navigator.locks) {
    answer(3, 'this browser has no Web Locks');
    return;
  }
  // Held until the page goes: the promise the request waits on never settles.
  navigator.locks.request('puffball data folder ' + UTF8ToString(folder), { ifAvailable: true },
    (lock) => {
      if (!lock) {
        answer(2);
        return undefined;
      }
      answer(1);
      return new Promise(() => {});
    }).catch((error) => answer(3, error && error.message ? error.message : error));
});
// clang-format on

namespace app {

void DataFolderClaim::RequestInBrowser(const std::filesystem::path& folder, void (*then)()) {
  answeredCallback = then;
  puffball_folder_lock_request(folder.c_str(), answerDetail.data(),
                               static_cast<int>(answerDetail.size()));
}

bool DataFolderClaim::Take(bool noSave) {
  engine::App::SetDataFolderWritable(!noSave);
  const std::filesystem::path folder = engine::App::DataFolder();
  if (noSave) {
    engine::Log::Warning("Playing without saving: nothing is written to " + folder.string());
    return true;
  }
  switch (answer) {
    case Answer::Held:
      return true;
    case Answer::Busy:
      std::fputs(fmt::format("puffball: another game (in another tab) is using the data folder "
                             "{}; close it, or add ?no-save to the address to play without "
                             "saving\n",
                             folder.string())
                     .c_str(),
                 stderr);
      return false;
    case Answer::NotAsked:
    case Answer::Unavailable: {
      const std::string why = answer == Answer::NotAsked ? std::string("the page did not ask")
                                                         : std::string(answerDetail.data());
      engine::Log::Warning(fmt::format(
          "Cannot lock the data folder {} ({}): a second game started on it would not be "
          "stopped",
          folder.string(), why));
      return true;
    }
  }
  return true;
}

}  // namespace app
