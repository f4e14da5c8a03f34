#include "engine/core/Services.h"

#include <utility>

namespace engine {
namespace {

// The newest services object alive; null while only the process's default one exists.
Services* newest = nullptr;

}  // namespace

Services::Services() : previous_(newest), listed_(true) {
  slots_.reserve(32);
  made_.reserve(32);
  newest = this;
}

Services::Services(ProcessDefault) {
  slots_.reserve(32);
  made_.reserve(32);
}

Services::~Services() {
  // States go while this object is current, whichever is newest: a destructor that logs or
  // reads a setting reaches this session's services, not another's.
  Services* const outer = newest;
  newest = this;
  while (!made_.empty()) {
    const std::size_t index = made_.back();
    made_.pop_back();
    const Slot slot = std::exchange(slots_[index], Slot{});
    slot.destroy(slot.state);
  }
  newest = outer;
  if (!listed_) return;
  if (newest == this) {
    newest = previous_;
    return;
  }
  // Not the newest: take it out of the chain of the ones made after it.
  for (Services* s = newest; s; s = s->previous_) {
    if (s->previous_ == this) {
      s->previous_ = previous_;
      break;
    }
  }
}

Services& Services::Current() {
  if (newest) return *newest;
  // Never destroyed: what static initialisers and tools leave in it outlives every other
  // static of the process, which its states' destructors might otherwise reach after they went.
  static Services* const processDefault = new Services(ProcessDefault{});
  return *processDefault;
}

std::size_t Services::NextIndex() {
  static std::size_t next = 0;
  return next++;
}

void* Services::Make(std::size_t index, void* (*make)(), void (*destroy)(void*)) {
  if (index >= slots_.size()) slots_.resize(index + 1);
  void* state = make();
  slots_[index] = Slot{state, destroy};
  made_.push_back(index);
  return state;
}

}  // namespace engine
