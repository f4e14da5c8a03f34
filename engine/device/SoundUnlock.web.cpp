// The browser's sound card starts held: a page may start Web Audio only while handling an
// event the player made. OpenAL's contexts (OpenAlDevice) are made before any touch, and
// emscripten resumes them on the first touchstart, which grants nothing on a phone (only the
// end of a touch does), and never again. Here every event that grants it — the end of a touch,
// a click, a key, a mouse press — resumes each context that is held, also one the system held
// later (a call on a phone); events that grant nothing are left alone, so the browser has
// nothing to warn about. Linked whole, the device layer sets this up before the game starts.
#include <emscripten.h>

// clang-format off
EM_JS(void, puffball_resume_sound_on_gestures, (), {
  if (typeof window === 'undefined') return;
  const contexts = () => typeof AL !== 'undefined' && AL.contexts
    ? Object.values(AL.contexts).filter(Boolean) : [];
  const resume = () => {
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    for (const context of contexts()) {
      const audio = context.audioCtx;
      if (audio.state !== 'running' && audio.state !== 'closed') audio.resume().catch(() => {});
    }
  };
  for (const type of ['touchend', 'pointerup', 'click', 'mousedown', 'keydown']) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  }
  // The page and its tests see each context's state and where its sound leaves for the
  // speakers.
  Module.puffballSound = () => contexts().map((context) => ({
    state: context.audioCtx.state,
    context: context.audioCtx,
    output: context.gain,
  }));
});
// clang-format on

namespace {

const bool kResumesOnGestures = [] {
  puffball_resume_sound_on_gestures();
  return true;
}();

}  // namespace
