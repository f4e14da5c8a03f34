/*
 * Turns a run of play into the text its hash is taken of. The constructor hooks the controller's
 * events for the whole run; each level then goes through BeginLevel, BeforeFrame ahead of its
 * frames, and EndLevel, in that order. They all append to one shared Record, so events, deaths and
 * poses stand in the order they happened. The won and game-over events set a flag that turns
 * BeforeFrame from periodic digests to a single full listing of the poses, and BeginLevel clears
 * it again.
 */
#include "tests/determinism/PlayTrace.h"

#include <iterator>

#include <fmt/format.h>

#include "app/LevelPlay.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/enemies/AI.h"
#include "game/flow/CoreController.h"
#include "game/player/CamController.h"
#include "game/player/Player.h"

namespace determinism {
namespace {

// Frames of play between two digests of the poses: a second at 60 frames a second.
constexpr std::int64_t kDigestFrames = 60;

}  // namespace

std::uint64_t Fnv1a(std::string_view text, std::uint64_t hash) {
  for (const char c : text) {
    // Without the cast, a byte of 0x80 or above would be sign-extended where char is signed, and
    // the hash would differ between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

void PlayTrace::Record::Line(std::int64_t frame, std::string_view what) {
  fmt::format_to(std::back_inserter(text), "frame {}: {}\n", frame, what);
}

// Gives -1 for a null enemy and for one that was not numbered at the start of this level, so the
// line still gets written, as "enemy -1".
int PlayTrace::Record::Number(const AI* enemy) const {
  if (!enemy) return -1;
  const auto found = enemyNumbers.find(enemy->InstanceId());
  return found == enemyNumbers.end() ? -1 : found->second;
}

PlayTrace::PlayTrace(engine::Runtime& runtime, CoreController& core)
    : runtime_(runtime), core_(core), record_(std::make_shared<Record>()) {
  // The listeners capture `this`, so they must go no later than the trace. listeners_ is the last
  // member and so is destroyed first, while record_ still exists.
  const auto watch = [this](engine::Event<>& event, const char* what, bool outcome) {
    listeners_.emplace_back(event, [this, what, outcome] {
      record_->Line(runtime_.GetClock().Frame(), what);
      if (outcome) outcome_ = true;
    });
  };
  watch(core.onWarmup, "warmed up", false);
  watch(core.onGameStarted, "started", false);
  watch(core.onSectionCompleted, "section completed", false);
  watch(core.onSectionChanged, "section changed", false);
  watch(core.onGameWon, "won", true);
  watch(core.onGameOver, "game over", true);
}

void PlayTrace::BeginLevel() {
  // The offset is taken before the level writes anything, so its part begins with the count of
  // enemies. Lines written before the first call belong to no level's part, only to the whole
  // text.
  levelStarts_.push_back(record_->text.size());
  Record& record = *record_;
  const int level = ++record.level;
  // The runtime's clock lives as long as the enemies do; the trace may not.
  const engine::Clock& clock = runtime_.GetClock();
  record.enemyNumbers.clear();
  enemies_.assign(core_.AllEnemies().begin(), core_.AllEnemies().end());
  for (std::size_t i = 0; i < enemies_.size(); ++i) {
    AI* enemy = enemies_[i].TryGet();
    // An enemy that is gone still uses up its index, so the numbers here match the positions in
    // enemies_ that WritePoses prints.
    if (!enemy) continue;
    const int number = static_cast<int>(i);
    record.enemyNumbers.emplace(enemy->InstanceId(), number);
    // A pooled enemy keeps the listeners of the levels it played before: only this level's
    // one writes.
    enemy->OnDie.Add([shared = record_, level, number, &clock] {
      if (shared->level == level) shared->Line(clock.Frame(), fmt::format("enemy {} died", number));
    });
  }
  if (Player* rig = core_.CurrentPlayer()) {
    rig->onKilled.Add([shared = record_, level, &clock](AI* enemy) {
      if (shared->level == level)
        shared->Line(clock.Frame(), fmt::format("enemy {} reached the rig", shared->Number(enemy)));
    });
  }
  fmt::format_to(std::back_inserter(record.text), "{} enemies\n", enemies_.size());
  playFrames_ = 0;
  outcome_ = false;
  posesWritten_ = false;
}

void PlayTrace::BeforeFrame() {
  const std::int64_t frame = runtime_.GetClock().Frame();
  if (outcome_) {
    // The first call after the outcome sees the poses the level ended in.
    if (posesWritten_) return;
    posesWritten_ = true;
    record_->Line(frame, "poses at the end");
    WritePoses(record_->text);
    return;
  }
  // The count is of this level's frames, not the clock's: digests fall on calls 0, 60, 120 and so
  // on, wherever in the run the level began.
  if (playFrames_++ % kDigestFrames != 0) return;
  scratch_.clear();
  WritePoses(scratch_);
  record_->Line(frame, fmt::format("poses {:016x}", Fnv1a(scratch_)));
}

void PlayTrace::EndLevel(const app::LevelResult& result) {
  fmt::format_to(std::back_inserter(record_->text), "{}, {} kills, {} of {} sections passed\n",
                 result.Line(), result.kills, result.sectionsPassed, result.sections);
}

void PlayTrace::WritePoses(std::string& out) const {
  if (Player* rig = core_.CurrentPlayer()) WritePoses(rig->Owner(), 0, out);
  if (CamController* cam = core_.cam.TryGet()) WritePoses(cam->Owner(), 0, out);
  for (std::size_t i = 0; i < enemies_.size(); ++i) {
    // The heading is written even when the enemy no longer exists, so its disappearance changes
    // the digest too.
    fmt::format_to(std::back_inserter(out), "enemy {}\n", i);
    if (const AI* enemy = enemies_[i].TryGet()) WritePoses(enemy->Owner(), 1, out);
  }
}

void PlayTrace::WritePoses(const engine::SceneObject& object, int depth, std::string& out) const {
  // The local placement only: reading it changes nothing in the scene, and the world one
  // follows from it.
  const engine::Transform& transform = object.GetTransform();
  const engine::Vec3 p = transform.LocalPosition();
  const engine::Quat r = transform.LocalRotation();
  // The indent is an empty string padded to depth * 2: an object at depth 2 starts four spaces in.
  // Names, child order and the active flag count towards the hash along with the numbers.
  fmt::format_to(std::back_inserter(out), "{:{}}{} {} p {:a} {:a} {:a} r {:a} {:a} {:a} {:a}\n", "",
                 depth * 2, object.name, object.ActiveSelf() ? "on" : "off", p.x, p.y, p.z, r.w,
                 r.x, r.y, r.z);
  for (int i = 0; i < object.ChildCount(); ++i) WritePoses(*object.Child(i), depth + 1, out);
}

}  // namespace determinism
