/*
 * Checks and calls authored bindings by looking up the method name in the target's registered
 * type. The lookup is repeated at each call, so a target destroyed since loading is noticed then.
 * Running invocations are chained through frames on the stack, which is how the destructor tells
 * them that the event is gone.
 */
#include "engine/assets/BoundEvent.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Sets `type` only on success; callers need it to cast the target before invoking. On failure
// `why`, when given, receives the reason.
const MethodInfo* FindBound(const EventBinding& binding, const TypeInfo** type, std::string* why) {
  Component* target = binding.target.TryGet();
  if (!target) {
    if (why) *why = "the binding has no target";
    return nullptr;
  }
  const TypeInfo* info = TypeRegistry::Instance().FindFor(*target);
  const MethodInfo* method = info ? info->FindMethod(binding.method) : nullptr;
  if (!method) {
    if (why)
      *why = (info ? info->Name() : target->TypeName()) + " has no method '" + binding.method + "'";
    return nullptr;
  }
  *type = info;
  return method;
}

}  // namespace

void BoundEventBase::AddBinding(Ref<Component> target, std::string method, MethodArg argument) {
  bindings_.push_back({std::move(target), std::move(method), std::move(argument)});
}

std::string BoundEventBase::CheckBinding(const EventBinding& binding) const {
  std::string why;
  const TypeInfo* type = nullptr;
  const MethodInfo* method = FindBound(binding, &type, &why);
  if (!method) return why;
  // With no constant, an Int event may feed a Float method, but a Float event does not fit an Int
  // one.
  const ParamKind given = ArgKind(binding.argument);
  if (given == ParamKind::None) {
    // Without a constant the event's own argument is passed on, when it fits.
    const bool fits = method->Param() == ParamKind::None || method->Param() == eventArg_ ||
                      (method->Param() == ParamKind::Float && eventArg_ == ParamKind::Int);
    if (!fits && method->Param() == ParamKind::Component)
      return "method '" + binding.method + "' of " + type->Name() +
             " takes a component, which only an event with one can pass on";
    if (!fits)
      return "method '" + binding.method + "' of " + type->Name() + " takes " +
             ParamKindName(method->Param()) + "; give it an \"argument\"";
    return {};
  }
  if (method->Param() == ParamKind::None)
    return "method '" + binding.method + "' of " + type->Name() + " takes no argument";
  if (!method->Accepts(binding.argument))
    return "method '" + binding.method + "' of " + type->Name() + " takes " +
           ParamKindName(method->Param()) + ", not " + ParamKindName(given);
  return {};
}

// A bound method may invoke the same event again, so every nested call has a frame to mark, not
// just the innermost.
BoundEventBase::~BoundEventBase() {
  for (Frame* frame = frames_; frame; frame = frame->outer) frame->gone = true;
}

bool BoundEventBase::InvokeBindings(const MethodArg& eventArg) const {
  Frame frame;
  frame.outer = frames_;
  frames_ = &frame;
  // Pops the frame on return and on exceptions alike, but must not write to frames_ once the event
  // is gone.
  struct FrameGuard {
    const BoundEventBase* event;
    Frame& frame;
    ~FrameGuard() {
      if (!frame.gone) event->frames_ = frame.outer;
    }
  } guard{this, frame};
  // Indexing, not iterating: a bound method may change this event's bindings.
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    const EventBinding& binding = bindings_[i];
    const TypeInfo* type = nullptr;
    std::string why;
    const MethodInfo* method = FindBound(binding, &type, &why);
    if (!method) {
      Log::Warning("Event binding skipped: " + why);
      continue;
    }
    const MethodArg& arg =
        ArgKind(binding.argument) != ParamKind::None ? binding.argument : eventArg;
    // A method without a parameter is called whatever the argument is.
    if (method->Param() != ParamKind::None && !method->Accepts(arg)) {
      Log::Warning("Event binding skipped: " + CheckBinding(binding));
      continue;
    }
    Component* target = binding.target.TryGet();
    method->Invoke(type->Cast(target), arg);
    // Must come before the loop condition, which would read bindings_ of a destroyed event.
    if (frame.gone) return false;
  }
  return true;
}

}  // namespace engine
