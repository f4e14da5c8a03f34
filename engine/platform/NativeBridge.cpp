/*
 * Simulates the native side of an Android device: classes and objects stand behind numbered
 * handles, and calls on them are matched by name and answered from the device's settings. A call
 * starts a text line, has its handle checked, is dispatched on the kind of object and the member
 * name, and ends by storing the line in a ring of recent calls; a refusal stores the line too and
 * then throws. Handles, settings, history and the last vibration share one state object. A handle,
 * whether asked for or returned as a result, stays live until it is released.
 */
#include "engine/platform/NativeBridge.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {
namespace {

// What a handle stands for on the simulated device.
enum class Kind {
  FREE,
  BUILD_VERSION,
  VIBRATION_EFFECT_CLASS,
  PLAYER_CLASS,
  SETTINGS_SYSTEM,
  ACTIVITY,
  VIBRATOR,
  CONTENT_RESOLVER,
  VIBRATION_EFFECT
};

// One slot of the handle table. Slots are reused but not removed, so an id keeps its place and its
// generation count for as long as the state lives.
struct Entry {
  Kind kind = Kind::FREE;
  std::int64_t milliseconds = 0;  // a vibration effect's duration (or pattern total)
  int amplitude = -1;             // a vibration effect's amplitude
  // Links the free list; read only while the entry is free.
  int nextFree = 0;
  std::uint32_t generation = 1;  // of the id's current (or next) handle
};

constexpr std::string_view kBuildVersion = "android.os.Build$VERSION";
constexpr std::string_view kVibrationEffect = "android.os.VibrationEffect";
constexpr std::string_view kSettingsSystem = "android.provider.Settings$System";
// The first SDK level with VibrationEffect and amplitude control.
constexpr int kEffectsSdk = 26;

struct BridgeState {
  NativeBridge::Device device;
  std::vector<Entry> entries;  // index = handle id - 1
  int firstFree = 0;           // id of the first free entry, 0 for none
  int live = 0;
  std::array<NativeBridge::CallRecord, NativeBridge::kHistorySize> history{};
  // Calls finished so far, refused ones included; modulo kHistorySize it is also the next history
  // place to write.
  int calls = 0;
  NativeBridge::Vibration vibration;
  NativeBridge::RumbleHandler rumble;  // the device layer installs the gamepad's

  // Saves regrowth for the first 64 slots only; a later one can still move the entries, so no
  // Entry reference may be used after Make.
  BridgeState() { entries.reserve(64); }
};

BridgeState& State() {
  return Services::Of<BridgeState>();
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::BUILD_VERSION:
      return "android.os.Build$VERSION";
    case Kind::VIBRATION_EFFECT_CLASS:
      return "android.os.VibrationEffect";
    case Kind::PLAYER_CLASS:
      return "player";
    case Kind::SETTINGS_SYSTEM:
      return "android.provider.Settings$System";
    case Kind::ACTIVITY:
      return "activity";
    case Kind::VIBRATOR:
      return "vibrator";
    case Kind::CONTENT_RESOLVER:
      return "contentResolver";
    case Kind::VIBRATION_EFFECT:
      return "VibrationEffect";
    case Kind::FREE:
      break;
  }
  return "released";
}

// Takes the most recently released id if there is one, otherwise appends a slot. The caller owns
// the handle and gives it back with Release.
NativeHandle Make(Kind kind) {
  BridgeState& s = State();
  int id = s.firstFree;
  if (id != 0) {
    s.firstFree = s.entries[id - 1].nextFree;
  } else {
    s.entries.emplace_back();
    id = static_cast<int>(s.entries.size());
  }
  Entry& entry = s.entries[id - 1];
  // Resets everything but the generation, which Release has already raised; starting it again at 1
  // would make old handles to this id valid.
  entry = Entry{kind, 0, -1, 0, entry.generation};
  ++s.live;
  return NativeHandle{id, entry.generation};
}

// The entry of `handle`'s id whatever its generation, or null for an id never made.
Entry* Slot(NativeHandle handle) {
  BridgeState& s = State();
  if (handle.id <= 0 || handle.id > static_cast<int>(s.entries.size())) return nullptr;
  return &s.entries[handle.id - 1];
}

// The live object `handle` stands for, or null (none, never made, or released).
Entry* Find(NativeHandle handle) {
  Entry* entry = Slot(handle);
  if (!entry || entry->kind == Kind::FREE || entry->generation != handle.generation) return nullptr;
  return entry;
}

// A handle made here and released since: an earlier generation of its id.
bool Stale(NativeHandle handle) {
  const Entry* entry = Slot(handle);
  // Once handle 3 of generation 1 is released, slot 3 holds generation 2, and 1 < 2 marks the old
  // handle as stale even after the id is taken again.
  return entry && handle.generation != 0 && handle.generation < entry->generation;
}

// How calls and the history name a handle: its object's kind, or what is wrong with it.
const char* HandleName(NativeHandle handle) {
  if (const Entry* entry = Find(handle)) return KindName(entry->kind);
  if (handle.id == 0) return "null";
  return Stale(handle) ? "released" : "unknown";
}

const char* NotLiveReason(NativeHandle handle) {
  if (handle.id == 0) return "no handle";
  return Stale(handle) ? "the handle was released" : "no such handle";
}

// A line of the history, built on the stack (inline storage: no heap for a call's line).
using Line = fmt::basic_memory_buffer<char, 256>;

void FormatValue(Line& line, const NativeValue& value) {
  auto out = std::back_inserter(line);
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          fmt::format_to(out, "void");
        } else if constexpr (std::is_same_v<V, std::string>) {
          fmt::format_to(out, "\"{}\"", v);
        } else if constexpr (std::is_same_v<V, NativeHandle>) {
          fmt::format_to(out, "{}#{}", HandleName(v), v.id);
        } else if constexpr (std::is_same_v<V, std::vector<std::int64_t>> ||
                             std::is_same_v<V, std::vector<std::int32_t>>) {
          fmt::format_to(out, "[");
          for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) fmt::format_to(out, ", ");
            fmt::format_to(out, "{}", v[i]);
          }
          fmt::format_to(out, "]");
        } else {
          fmt::format_to(out, "{}", v);
        }
      },
      value);
}

// Starts a call's line: "static android.os.Build$VERSION.SDK_INT" or "call vibrator#3.cancel()".
void Begin(Line& line, const char* what, NativeHandle target, std::string_view member,
           const std::initializer_list<NativeValue>* args) {
  fmt::format_to(std::back_inserter(line), "{} ", what);
  // The target is named before its handle is checked, so a refused call still has a full line:
  // "call released#3.cancel() failed: the handle was released".
  FormatValue(line, NativeValue(target));
  fmt::format_to(std::back_inserter(line), ".{}", member);
  if (!args) return;
  line.push_back('(');
  bool first = true;
  for (const NativeValue& arg : *args) {
    if (!first) fmt::format_to(std::back_inserter(line), ", ");
    first = false;
    FormatValue(line, arg);
  }
  line.push_back(')');
}

// Finishes the line with the result, keeps it in the history and writes it to the debug log.
void Finish(Line& line, const NativeValue& result) {
  if (!std::holds_alternative<std::monostate>(result)) {
    fmt::format_to(std::back_inserter(line), " -> ");
    FormatValue(line, result);
  }
  BridgeState& s = State();
  // The ring overwrites its oldest line: with 64 places, the 65th call finds `calls` at 64 and
  // goes to place 0.
  NativeBridge::CallRecord& record = s.history[s.calls % NativeBridge::kHistorySize];
  ++s.calls;
  // The record holds 120 chars, so a longer line is cut to 119 plus the terminator that Text()
  // looks for.
  const std::size_t n = std::min(line.size(), record.text.size() - 1);
  std::memcpy(record.text.data(), line.data(), n);
  record.text[n] = '\0';
  Log::Debug(record.Text());
}

// Records the refused call before throwing, so the history shows it too. The exception carries the
// whole line, while the record may be cut short.
[[noreturn]] void Refuse(Line& line, std::string_view why) {
  fmt::format_to(std::back_inserter(line), " failed: {}", why);
  Finish(line, NativeValue());
  throw NativeBridgeError(
      fmt::format("native bridge: {}", std::string_view(line.data(), line.size())));
}

// Call it after Begin, so that a refusal names the call. The reference holds only until the next
// Make.
Entry& Require(Line& line, NativeHandle handle) {
  Entry* entry = Find(handle);
  if (!entry) Refuse(line, NotLiveReason(handle));
  return *entry;
}

template <class T>
const T& Arg(Line& line, std::initializer_list<NativeValue> args, std::size_t index) {
  if (index >= args.size()) Refuse(line, "missing argument");
  // The type must match exactly, with no conversion: an int passed where a long is expected is
  // refused. The result points into the caller's argument list and lives only as long as that.
  const T* value = std::get_if<T>(args.begin() + index);
  if (!value) Refuse(line, fmt::format("argument {} has the wrong type", index + 1));
  return *value;
}

void Arity(Line& line, std::initializer_list<NativeValue> args, std::size_t count) {
  if (args.size() != count) Refuse(line, fmt::format("takes {} arguments", count));
}

// The one place where a vibration begins: it replaces the last record, clears its cancel mark and
// passes the values to the rumble handler. Callers skip it when the device has no vibrator.
void StartVibration(std::int64_t milliseconds, int amplitude) {
  BridgeState& s = State();
  s.vibration.milliseconds = milliseconds;
  s.vibration.amplitude = amplitude;
  s.vibration.cancelled = false;
  ++s.vibration.count;
  if (s.rumble) s.rumble(milliseconds, amplitude);
}

// Adds waits and pulses alike and counts a negative entry as 0: {100, -5, 200} gives 300.
std::int64_t Total(const std::vector<std::int64_t>& timings) {
  std::int64_t total = 0;
  for (std::int64_t t : timings) total += std::max<std::int64_t>(0, t);
  return total;
}

NativeValue StaticOf(Line& line, Entry& cls, std::string_view field) {
  const NativeBridge::Device& device = State().device;
  if (cls.kind == Kind::BUILD_VERSION && field == "SDK_INT") return device.sdkInt;
  if (cls.kind == Kind::VIBRATION_EFFECT_CLASS && field == "DEFAULT_AMPLITUDE")
    return device.defaultAmplitude;
  // Each read makes a new activity handle, so a caller that reads it twice has two to release.
  if (cls.kind == Kind::PLAYER_CLASS && field == "currentActivity") return Make(Kind::ACTIVITY);
  Refuse(line, "no such static field");
}

NativeValue CallStaticOf(Line& line, Entry& cls, std::string_view method,
                         std::initializer_list<NativeValue> args) {
  if (cls.kind == Kind::VIBRATION_EFFECT_CLASS && method == "createOneShot") {
    Arity(line, args, 2);
    const std::int64_t ms = Arg<std::int64_t>(line, args, 0);
    const int amplitude = Arg<std::int32_t>(line, args, 1);
    // Allowed are a duration above 0 and an amplitude of 1 to 255, or -1 for the default strength;
    // 0 is refused.
    if (ms <= 0 || amplitude == 0 || amplitude < -1 || amplitude > 255)
      Refuse(line, "IllegalArgumentException");
    NativeHandle effect = Make(Kind::VIBRATION_EFFECT);
    Find(effect)->milliseconds = ms;
    Find(effect)->amplitude = amplitude;
    return effect;
  }
  if (cls.kind == Kind::VIBRATION_EFFECT_CLASS && method == "createWaveform") {
    if (args.size() != 2 && args.size() != 3) Refuse(line, "takes 2 or 3 arguments");
    const auto& timings = Arg<std::vector<std::int64_t>>(line, args, 0);
    // The repeat index is the last argument whether amplitudes are given or not. It is checked but
    // not kept, so the effect lasts one pass.
    const int repeat = Arg<std::int32_t>(line, args, args.size() - 1);
    if (repeat < -1 || repeat >= static_cast<int>(timings.size()))
      Refuse(line, "ArrayIndexOutOfBoundsException");
    int amplitude = -1;
    if (args.size() == 3) {
      const auto& amplitudes = Arg<std::vector<std::int32_t>>(line, args, 1);
      if (amplitudes.size() != timings.size()) Refuse(line, "IllegalArgumentException");
      // One amplitude stands for the whole pattern, that of its strongest step: {0, 80, 200} gives
      // 200.
      for (int a : amplitudes) amplitude = std::max(amplitude, a);
    }
    NativeHandle effect = Make(Kind::VIBRATION_EFFECT);
    Find(effect)->milliseconds = Total(timings);
    Find(effect)->amplitude = amplitude;
    return effect;
  }
  if (cls.kind == Kind::SETTINGS_SYSTEM && method == "getInt") {
    Arity(line, args, 2);
    const Entry* resolver = Find(Arg<NativeHandle>(line, args, 0));
    if (!resolver || resolver->kind != Kind::CONTENT_RESOLVER) Refuse(line, "not a resolver");
    if (Arg<std::string>(line, args, 1) != "accelerometer_rotation")
      Refuse(line, "SettingNotFoundException");
    return State().device.autoRotation ? 1 : 0;
  }
  Refuse(line, "no such static method");
}

NativeValue CallOn(Line& line, Entry& object, std::string_view method,
                   std::initializer_list<NativeValue> args) {
  const NativeBridge::Device& device = State().device;
  if (object.kind == Kind::ACTIVITY && method == "getSystemService") {
    Arity(line, args, 1);
    if (Arg<std::string>(line, args, 0) == "vibrator") return Make(Kind::VIBRATOR);
    // An unknown service is no error: the caller gets a null handle and has to test it before use.
    return NativeHandle{};
  }
  if (object.kind == Kind::ACTIVITY && method == "getContentResolver") {
    Arity(line, args, 0);
    return Make(Kind::CONTENT_RESOLVER);
  }
  if (object.kind == Kind::VIBRATOR) {
    if (method == "hasVibrator") {
      Arity(line, args, 0);
      return device.hasVibrator;
    }
    // Below SDK 26 the method does not exist, so the call falls through to the refusal at the end
    // instead of answering false.
    if (method == "hasAmplitudeControl" && device.sdkInt >= kEffectsSdk) {
      Arity(line, args, 0);
      return device.hasAmplitudeControl;
    }
    if (method == "cancel") {
      Arity(line, args, 0);
      State().vibration.cancelled = true;
      return NativeValue();
    }
    // The overload is picked by argument count and type: one long, one effect handle from SDK 26
    // on, or a pattern with a repeat index. A lone int is refused as the wrong type from SDK 26 on
    // and as an unknown method below it.
    if (method == "vibrate") {
      if (args.size() == 1 && std::holds_alternative<std::int64_t>(*args.begin())) {
        const std::int64_t ms = Arg<std::int64_t>(line, args, 0);
        if (device.hasVibrator) StartVibration(ms, -1);
        return NativeValue();
      }
      if (args.size() == 1 && device.sdkInt >= kEffectsSdk) {
        const Entry* effect = Find(Arg<NativeHandle>(line, args, 0));
        if (!effect || effect->kind != Kind::VIBRATION_EFFECT) Refuse(line, "not an effect");
        // Without amplitude control the effect still plays, but at the default strength: 200
        // becomes -1.
        const int amplitude = device.hasAmplitudeControl ? effect->amplitude : -1;
        if (device.hasVibrator) StartVibration(effect->milliseconds, amplitude);
        return NativeValue();
      }
      if (args.size() == 2) {
        const auto& pattern = Arg<std::vector<std::int64_t>>(line, args, 0);
        const int repeat = Arg<std::int32_t>(line, args, 1);
        if (repeat < -1 || repeat >= static_cast<int>(pattern.size()))
          Refuse(line, "ArrayIndexOutOfBoundsException");
        if (device.hasVibrator) StartVibration(Total(pattern), -1);
        return NativeValue();
      }
    }
  }
  Refuse(line, "no such method");
}

}  // namespace

std::string_view NativeBridge::CallRecord::Text() const {
  return std::string_view(text.data());
}

NativeBridge::Device& NativeBridge::Settings() {
  return State().device;
}

NativeHandle NativeBridge::FindClass(std::string_view name) {
  Kind kind = Kind::FREE;
  if (name == kBuildVersion)
    kind = Kind::BUILD_VERSION;
  else if (name == kVibrationEffect && State().device.sdkInt >= kEffectsSdk)
    kind = Kind::VIBRATION_EFFECT_CLASS;
  else if (name == kPlayerClass)
    kind = Kind::PLAYER_CLASS;
  else if (name == kSettingsSystem)
    kind = Kind::SETTINGS_SYSTEM;
  Line line;
  fmt::format_to(std::back_inserter(line), "class {}", name);
  if (kind == Kind::FREE) Refuse(line, "ClassNotFoundException");
  const NativeHandle handle = Make(kind);
  Finish(line, handle);
  return handle;
}

// Unlike the calls, this reports a bad handle in the log instead of throwing, and it leaves no
// line in the history. Entries do not depend on each other: releasing an activity leaves its
// vibrator handle live.
void NativeBridge::Release(NativeHandle handle) {
  if (!handle) return;
  Entry* entry = Find(handle);
  if (!entry) {
    Log::Error(fmt::format("native bridge: release {}#{} failed: {}", HandleName(handle), handle.id,
                           NotLiveReason(handle)));
    return;
  }
  BridgeState& s = State();
  entry->kind = Kind::FREE;
  // The id's next handle gets a new generation (never 0, the mark of a handle not made here).
  if (++entry->generation == 0) entry->generation = 1;
  // Puts the id at the head of the free list, so the last one released is the first reused.
  entry->nextFree = s.firstFree;
  s.firstFree = handle.id;
  --s.live;
}

NativeValue NativeBridge::GetStatic(NativeHandle cls, std::string_view field) {
  Line line;
  Begin(line, "static", cls, field, nullptr);
  // A refusal in here leaves by exception after recording the line itself, so the Finish below
  // runs just for calls that succeed.
  NativeValue result = StaticOf(line, Require(line, cls), field);
  Finish(line, result);
  return result;
}

NativeValue NativeBridge::CallStatic(NativeHandle cls, std::string_view method,
                                     std::initializer_list<NativeValue> args) {
  Line line;
  Begin(line, "static", cls, method, &args);
  NativeValue result = CallStaticOf(line, Require(line, cls), method, args);
  Finish(line, result);
  return result;
}

NativeValue NativeBridge::Call(NativeHandle object, std::string_view method,
                               std::initializer_list<NativeValue> args) {
  Line line;
  Begin(line, "call", object, method, &args);
  NativeValue result = CallOn(line, Require(line, object), method, args);
  Finish(line, result);
  return result;
}

std::vector<std::string> NativeBridge::History() {
  const BridgeState& s = State();
  std::vector<std::string> lines;
  const int kept = std::min(s.calls, kHistorySize);
  // After 70 calls, 64 are kept and i runs from 6 to 69: places 6 to 63, then 0 to 5, which is
  // oldest first.
  for (int i = s.calls - kept; i < s.calls; ++i)
    lines.emplace_back(s.history[i % kHistorySize].Text());
  return lines;
}

int NativeBridge::CallCount() {
  return State().calls;
}

int NativeBridge::LiveHandles() {
  return State().live;
}

// Refers to the live state: the next vibration or cancel changes what the caller sees, so copy it
// to compare.
const NativeBridge::Vibration& NativeBridge::LastVibration() {
  return State().vibration;
}

void NativeBridge::SetRumbleHandler(RumbleHandler handler) {
  State().rumble = std::move(handler);
}

}  // namespace engine
