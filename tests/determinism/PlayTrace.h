#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

class AI;
class CoreController;

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace app {
struct LevelResult;
}

namespace determinism {

/// 64-bit FNV-1a of `text`, continuing from `hash`.
std::uint64_t Fnv1a(std::string_view text, std::uint64_t hash = 14695981039346656037ull);

/// Writes what happens in play as lines of text for a hash to take: the core controller's
/// events and the enemies' deaths with their frames, a digest of the poses every second of
/// play, and every pose where the level ended. Enemies are numbered in the controller's order;
/// positions and rotations are written in hexadecimal, bit for bit. Nothing from the wall clock,
/// the file system or object ids goes in, so the same play writes the same text in any process.
class PlayTrace {
 public:
  PlayTrace(engine::Runtime& runtime, CoreController& core);
  PlayTrace(const PlayTrace&) = delete;
  PlayTrace& operator=(const PlayTrace&) = delete;

  /// Starts a level warmed up and not started yet: numbers its enemies and listens to them.
  void BeginLevel();
  /// Before a frame of play: a digest of the poses once a second, and after the outcome the
  /// poses it left.
  void BeforeFrame();
  /// Ends the level with the result of its play.
  void EndLevel(const app::LevelResult& result);

  /// The whole trace so far, and where each level's part of it starts.
  const std::string& Text() const { return record_->text; }
  const std::vector<std::size_t>& LevelStarts() const { return levelStarts_; }

 private:
  // What the enemies' and the rig's listeners write to; they may outlive the trace (pooled
  // enemies come back in later levels), so they share it and check the level they belong to.
  struct Record {
    std::string text;
    int level = 0;
    std::unordered_map<int, int> enemyNumbers;  // instance id to number, this level only
    void Line(std::int64_t frame, std::string_view what);
    int Number(const AI* enemy) const;
  };

  void WritePoses(std::string& out) const;
  void WritePoses(const engine::SceneObject& object, int depth, std::string& out) const;

  engine::Runtime& runtime_;
  CoreController& core_;
  std::shared_ptr<Record> record_;
  std::vector<engine::Ref<AI>> enemies_;
  std::vector<std::size_t> levelStarts_;
  std::string scratch_;
  std::int64_t playFrames_ = 0;
  bool outcome_ = false;
  bool posesWritten_ = false;
  std::vector<engine::ScopedListener<>> listeners_;
};

}  // namespace determinism
