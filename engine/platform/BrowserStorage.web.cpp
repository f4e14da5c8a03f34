/*
 * Connects the data folder to IndexedDB through two JavaScript functions. Mount keeps the callback
 * and starts an asynchronous load, which ends in puffball_storage_ready; Persist then copies
 * changes back, using Module.puffballStorage to keep one copy running at a time.
 */
#include "engine/platform/BrowserStorage.h"

#include <emscripten.h>

namespace {

void (*readyCallback)() = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void puffball_storage_ready() {
  if (void (*ready)() = readyCallback) {
    // Cleared before the call, so ready runs once per Mount and may itself start another.
    readyCallback = nullptr;
    ready();
  }
}

// clang-format off
EM_JS(void, puffball_storage_mount, (const char* folder), {
  const path = UTF8ToString(folder);
  const done = (error) => {
    if (error) console.error('puffball: saved data cannot be kept in this browser: ' + error);
    _puffball_storage_ready();
  };
  try {
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
  } catch (error) {
    done(error);
    return;
  }
  Module.puffballStorage = { running: false, again: false };
  FS.syncfs(true, done);
});

EM_JS(void, puffball_storage_persist, (), {
  const storage = Module.puffballStorage;
  if (!storage) return;
  if (storage.running) {
    // Three calls during one copy set the same flag and lead to a single further copy.
    storage.again = true;
    return;
  }
  const run = () => {
    storage.running = true;
    storage.again = false;
    FS.syncfs(false, (error) => {
      storage.running = false;
      if (error) console.error('puffball: saved data not stored in the browser: ' + error);
      if (storage.again) run();
    });
  };
  run();
});
// clang-format on

namespace engine {

void BrowserStorage::Mount(const std::filesystem::path& folder, void (*ready)()) {
  // Stored first, because a failed mount reports back before the next call returns.
  readyCallback = ready;
  puffball_storage_mount(folder.c_str());
}

void BrowserStorage::Persist() {
  puffball_storage_persist();
}

}  // namespace engine
