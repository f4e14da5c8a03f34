#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/JsonFwd.h"
#include "engine/assets/Problem.h"

namespace engine {

class Object;
class TypeInfo;
class ReadContext;

/// Which of a field's flags decides whether it takes part: saved data reads and writes stored
/// fields and ignores members it does not know; content files read authored fields and report
/// every member they do not know.
enum class FieldMode { Stored, Authored };

/// Where a reference read from a file goes, once its target is known.
struct RefSlot {
  /// The Ref<T> to set.
  void* ref = nullptr;
  /// Sets the Ref to `target` when it is a T (or, for a component type, a scene object holding
  /// one); returns false, leaving the Ref alone, otherwise.
  bool (*assign)(void* ref, Object* target) = nullptr;
  /// The expected type's name, for messages.
  std::string (*expectedName)() = nullptr;
  /// Whether the expected type is a component type (found on scene objects).
  bool expectsComponent = false;
};

/// Resolves the references met while reading, once everything they may name exists.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  /// `{"ref": id}` met at ctx.Pointer().
  virtual void LocalRef(std::int64_t id, const RefSlot& slot, ReadContext& ctx) = 0;
  /// `{"asset": path}` met at ctx.Pointer().
  virtual void AssetRef(std::string_view path, const RefSlot& slot, ReadContext& ctx) = 0;
};

/// State of one read through the field tables: the mode, the file and JSON pointer being read,
/// where problems go, the reference resolver and the work left for after resolution.
class ReadContext {
 public:
  /// `problems` null: problems are logged as warnings. `resolver` null: references are refused.
  ReadContext(FieldMode mode, std::string file, std::vector<Problem>* problems,
              RefResolver* resolver = nullptr);
  ReadContext(const ReadContext&) = delete;
  ReadContext& operator=(const ReadContext&) = delete;

  FieldMode Mode() const { return mode_; }
  bool Authored() const { return mode_ == FieldMode::Authored; }
  const std::string& File() const { return file_; }
  /// JSON pointer of the value being read ("" for the document).
  const std::string& Pointer() const { return pointer_; }
  RefResolver* Resolver() const { return resolver_; }

  /// Reports a problem at the current pointer.
  void Report(std::string message);
  /// Reports a problem at `pointer`.
  void ReportAt(std::string pointer, std::string message);
  /// Problems reported through this context so far.
  int ProblemCount() const { return problemCount_; }

  /// Descent into a member or element, undone when it goes out of scope.
  class [[nodiscard]] Scope {
   public:
    Scope(ReadContext& ctx, std::size_t length) : ctx_(&ctx), length_(length) {}
    Scope(Scope&& other) noexcept
        : ctx_(std::exchange(other.ctx_, nullptr)), length_(other.length_) {}
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() {
      if (ctx_) ctx_->pointer_.resize(length_);
    }

   private:
    ReadContext* ctx_;
    std::size_t length_;
  };
  Scope Enter(std::string_view member);
  Scope Enter(std::size_t index);

  /// A check to run once references are resolved (see Finish).
  void Defer(std::function<void(ReadContext&)> check);
  /// Queues `type`'s after-load hook for `record` (records complete inner first).
  void QueueAfterLoad(const TypeInfo& type, void* record);

  /// How Finish treats an exception thrown by an after-load hook.
  enum class HookErrors { Throw, Report };
  /// Runs the deferred checks, then the queued after-load hooks, in order.
  void Finish(HookErrors hookErrors);

 private:
  struct PendingHook {
    const TypeInfo* type;
    void* record;
    std::string pointer;
  };

  FieldMode mode_;
  std::string file_;
  std::string pointer_;
  std::vector<Problem>* problems_;
  RefResolver* resolver_;
  int problemCount_ = 0;
  std::vector<std::function<void(ReadContext&)>> deferred_;
  std::vector<PendingHook> hooks_;
};

/// Names reference targets when writing; the default writes an asset by its path and anything
/// else as null.
class RefNamer {
 public:
  virtual ~RefNamer() = default;
  /// `{"ref": id}`, `{"asset": path}` or null for `target`.
  virtual Json Name(const Object& target) const = 0;
};

/// State of one write through the field tables.
class WriteContext {
 public:
  explicit WriteContext(FieldMode mode, const RefNamer* namer = nullptr)
      : mode_(mode), namer_(namer) {}
  FieldMode Mode() const { return mode_; }
  /// The JSON of a reference to `target` (null when empty or destroyed).
  Json RefJson(const Object* target) const;

 private:
  FieldMode mode_;
  const RefNamer* namer_;
};

/// The original-to-copy map of one Clone: references to an original inside the copied
/// hierarchy go to its copy, all others are kept. Open addressing; reused without allocating.
class CloneContext {
 public:
  CloneContext() = default;
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  /// Empties the map and makes room for `count` entries.
  void Reset(std::size_t count);
  /// Records that `copy` is the copy of `original`.
  void Add(const Object* original, Object* copy);
  /// The copy of `original`, or null when it was not copied.
  Object* Find(const Object* original) const {
    if (!original || slots_.empty()) return nullptr;
    std::size_t i = Hash(original) & mask_;
    while (slots_[i].first) {
      if (slots_[i].first == original) return slots_[i].second;
      i = (i + 1) & mask_;
    }
    return nullptr;
  }
  std::size_t Size() const { return size_; }

 private:
  static std::size_t Hash(const Object* p) {
    auto v = reinterpret_cast<std::uintptr_t>(p);
    v ^= v >> 17;
    v *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(v >> 20);
  }
  void Grow();

  std::vector<std::pair<const Object*, Object*>> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

}  // namespace engine
