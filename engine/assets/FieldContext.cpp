/*
 * Holds the state of one read, write or clone through the field tables. A read tracks its JSON
 * pointer through nested scopes, reports problems under it, and queues checks and after-load hooks
 * until Finish. A write turns reference targets into JSON, through the namer if it has one. A
 * clone maps originals to copies in an open-addressing table.
 */
#include "engine/assets/FieldContext.h"
#include "engine/assets/Json.h"

#include "engine/assets/Asset.h"
#include "engine/assets/TypeInfo.h"
#include "engine/core/Log.h"

namespace engine {

ReadContext::ReadContext(FieldMode mode, std::string file, std::vector<Problem>* problems,
                         RefResolver* resolver)
    : mode_(mode), file_(std::move(file)), problems_(problems), resolver_(resolver) {
  pointer_.reserve(128);
}

void ReadContext::Report(std::string message) {
  ReportAt(pointer_, std::move(message));
}

void ReadContext::ReportAt(std::string pointer, std::string message) {
  ++problemCount_;
  Problem problem{file_, std::move(pointer), std::move(message)};
  if (problems_)
    problems_->push_back(std::move(problem));
  else
    Log::Warning(FormatProblem(problem));
}

// The length is taken before the token is added, so the returned Scope can cut the pointer back:
// from "/a", entering "b/c" gives "/a/b~1c", and leaving restores "/a".
ReadContext::Scope ReadContext::Enter(std::string_view member) {
  const std::size_t length = pointer_.size();
  pointer_ += '/';
  pointer_ += JsonPointerToken(member);
  return Scope(*this, length);
}

ReadContext::Scope ReadContext::Enter(std::size_t index) {
  const std::size_t length = pointer_.size();
  pointer_ += '/';
  pointer_ += std::to_string(index);
  return Scope(*this, length);
}

void ReadContext::Defer(std::function<void(ReadContext&)> check) {
  deferred_.push_back(std::move(check));
}

void ReadContext::QueueAfterLoad(const TypeInfo& type, void* record) {
  // The pointer is copied because pointer_ moves on before Finish runs the hook; record must stay
  // valid until then.
  hooks_.push_back({&type, record, pointer_});
}

void ReadContext::Finish(HookErrors hookErrors) {
  // Checks and hooks may queue more; take them in rounds.
  while (!deferred_.empty()) {
    // Moving the batch out lets a check call Defer without changing the vector being looped over.
    auto checks = std::move(deferred_);
    deferred_.clear();
    for (auto& check : checks) check(*this);
  }
  auto hooks = std::move(hooks_);
  hooks_.clear();
  for (const PendingHook& hook : hooks) {
    // With Throw, the first exception leaves Finish and the hooks after it are dropped; with
    // Report, the loop goes on.
    if (hookErrors == HookErrors::Throw) {
      hook.type->AfterLoad(hook.record);
      continue;
    }
    try {
      hook.type->AfterLoad(hook.record);
    } catch (const std::exception& e) {
      ReportAt(hook.pointer, hook.type->Name() + " refused its content: " + e.what());
    }
  }
}

Json WriteContext::RefJson(const Object* target) const {
  if (!target) return nullptr;
  if (namer_) return namer_->Name(*target);
  if (const auto* asset = dynamic_cast<const Asset*>(target); asset && !asset->Path().empty())
    return Json{{"asset", asset->Path()}};
  return nullptr;
}

void CloneContext::Reset(std::size_t count) {
  // Doubling from 16 keeps the size a power of two, as mask_ requires, and at least twice count:
  // 20 entries get 64 slots.
  std::size_t capacity = 16;
  while (capacity < count * 2) capacity *= 2;
  // Keep the table of earlier clones when it is not far too large: clearing it is cheaper
  // than allocating a new one.
  if (slots_.size() < capacity || slots_.size() > capacity * 8)
    slots_.assign(capacity, {nullptr, nullptr});
  else
    std::fill(slots_.begin(), slots_.end(), std::pair<const Object*, Object*>{nullptr, nullptr});
  mask_ = slots_.size() - 1;
  size_ = 0;
}

void CloneContext::Grow() {
  auto old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, {nullptr, nullptr});
  mask_ = slots_.size() - 1;
  size_ = 0;
  for (const auto& [original, copy] : old)
    if (original) Add(original, copy);
}

void CloneContext::Add(const Object* original, Object* copy) {
  if (!original) return;
  // At least half the slots stay empty, so probing here and in Find ends at a free one; with 16
  // slots, the ninth entry makes the table grow.
  if (slots_.empty() || (size_ + 1) * 2 > slots_.size()) Grow();
  std::size_t i = Hash(original) & mask_;
  while (slots_[i].first && slots_[i].first != original) i = (i + 1) & mask_;
  if (!slots_[i].first) ++size_;
  slots_[i] = {original, copy};
}

}  // namespace engine
