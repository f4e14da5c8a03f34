/*
 * Converts field values to and from JSON by walking run-time descriptions instead of C++ types.
 * WriteDescribed and ReadDescribed switch on the kind in a ValueOps and recurse for list elements
 * and nested records, while WriteRecord and ReadRecord walk a type's field table. Readers report a
 * bad value at the context's current pointer and go on, so one pass can gather many problems.
 * References to targets, binding checks and after-load hooks are handed on for later, so the
 * memory being filled must not move once its reading has begun.
 */
#include "engine/assets/FieldCodec.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/TypeRegistry.h"

namespace engine::detail {
namespace {

void Expected(const char* what, const Json& found, ReadContext& ctx) {
  ctx.Report(std::string("expected ") + what + ", found " + JsonTypeName(found));
}

}  // namespace

bool ReadBool(const Json& in, bool& out, ReadContext& ctx) {
  if (!in.is_boolean()) {
    Expected("a boolean", in, ctx);
    return false;
  }
  out = in.get<bool>();
  return true;
}

// Leaves out untouched on failure, so callers can preset a default and ignore the result.
bool ReadInteger(const Json& in, std::int64_t min, std::int64_t max, std::int64_t& out,
                 ReadContext& ctx) {
  // Unsigned has to be tested first, because is_number_integer is true for unsigned numbers as
  // well. 9223372036854775808 would wrap to a negative value if it were fetched as a signed 64-bit
  // integer; here it is compared as unsigned and rejected.
  if (in.is_number_unsigned()) {
    const std::uint64_t v = in.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(max)) {
      ctx.Report(std::to_string(v) + " is out of range " + std::to_string(min) + " to " +
                 std::to_string(max));
      return false;
    }
    out = static_cast<std::int64_t>(v);
    return true;
  }
  if (in.is_number_integer()) {
    const std::int64_t v = in.get<std::int64_t>();
    if (v < min || v > max) {
      ctx.Report(std::to_string(v) + " is out of range " + std::to_string(min) + " to " +
                 std::to_string(max));
      return false;
    }
    out = v;
    return true;
  }
  if (in.is_number_float()) {
    // Tools that write every number with a fraction still give whole numbers here.
    const double d = in.get<double>();
    // Accepts 3.0 as 3 and rejects 2.5. The last test keeps the value below 2^53, where a double
    // still holds whole numbers exactly. It also guards the cast: the largest 64-bit integer
    // rounds up to 2^63 as a double, so the comparison with max alone would let 2^63 through and
    // overflow.
    if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(min) &&
        d <= static_cast<double>(max) && std::abs(d) < 9.0e15) {
      out = static_cast<std::int64_t>(d);
      return true;
    }
    ctx.Report("expected an integer, found " + WriteJsonText(in));
    return false;
  }
  Expected("an integer", in, ctx);
  return false;
}

bool ReadNumber(const Json& in, double& out, ReadContext& ctx) {
  if (!in.is_number()) {
    Expected("a number", in, ctx);
    return false;
  }
  out = in.get<double>();
  return true;
}

bool ReadString(const Json& in, std::string& out, ReadContext& ctx) {
  if (!in.is_string()) {
    Expected("a string", in, ctx);
    return false;
  }
  out = in.get<std::string>();
  return true;
}

// All or nothing: the length and every element are checked before the first write, so out never
// ends up half filled. The caller must supply room for count floats.
bool ReadFloats(const Json& in, float* out, int count, ReadContext& ctx) {
  const bool ok = in.is_array() && in.size() == static_cast<std::size_t>(count) &&
                  std::all_of(in.begin(), in.end(), [](const Json& v) { return v.is_number(); });
  if (!ok) {
    std::string found = JsonTypeName(in);
    // A wrong length is more useful to the reader than the bare type: two numbers for a Vec3 give
    // "expected an array of 3 numbers, found an array of 2 values".
    if (in.is_array())
      found = "an array of " + std::to_string(in.size()) + (in.size() == 1 ? " value" : " values");
    ctx.Report("expected an array of " + std::to_string(count) + " numbers, found " + found);
    return false;
  }
  for (int i = 0; i < count; ++i)
    out[i] = static_cast<float>(in[static_cast<std::size_t>(i)].get<double>());
  return true;
}

Json FloatsJson(const float* values, int count) {
  Json out = Json::array();
  for (int i = 0; i < count; ++i) out.push_back(JsonFromFloat(values[i]));
  return out;
}

bool ExpectArray(const Json& in, ReadContext& ctx) {
  if (in.is_array()) return true;
  Expected("an array", in, ctx);
  return false;
}

// Keys are gathered in a local list and handed over at the end, so a "keys" member that is not an
// array leaves the curve as it was. An object without "keys" is accepted and replaces the curve's
// keys with none.
void ReadCurve(const Json& in, Curve& out, ReadContext& ctx) {
  if (!in.is_object()) {
    Expected("an object with \"keys\"", in, ctx);
    return;
  }
  std::vector<CurveKey> keys;
  for (const auto& [member, value] : in.items()) {
    auto scope = ctx.Enter(member);
    if (member != "keys") {
      if (ctx.Authored()) ctx.Report("unknown member '" + member + "' of a curve");
      continue;
    }
    if (!ExpectArray(value, ctx)) return;
    // Sized up front, so a key that is not an object, or lacks a member, keeps the CurveKey
    // defaults and still takes its place in the list.
    keys.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto keyScope = ctx.Enter(i);
      const Json& key = value[i];
      if (!key.is_object()) {
        Expected("an object", key, ctx);
        continue;
      }
      for (const auto& [name, v] : key.items()) {
        auto nameScope = ctx.Enter(name);
        // Maps the member name to the float it fills. Null means an unknown name, which is
        // reported in authored content and skipped silently otherwise.
        float* target = name == "time"         ? &keys[i].time
                        : name == "value"      ? &keys[i].value
                        : name == "inTangent"  ? &keys[i].inTangent
                        : name == "outTangent" ? &keys[i].outTangent
                                               : nullptr;
        if (!target) {
          if (ctx.Authored()) ctx.Report("unknown member '" + name + "' of a curve key");
          continue;
        }
        double d = 0.0;
        if (ReadNumber(v, d, ctx)) *target = static_cast<float>(d);
      }
    }
  }
  out.SetKeys(std::move(keys));
}

Json CurveJson(const Curve& curve) {
  Json keys = Json::array();
  for (const CurveKey& k : curve.Keys()) {
    Json key = Json::object();
    key["time"] = JsonFromFloat(k.time);
    key["value"] = JsonFromFloat(k.value);
    key["inTangent"] = JsonFromFloat(k.inTangent);
    key["outTangent"] = JsonFromFloat(k.outTangent);
    keys.push_back(std::move(key));
  }
  Json out = Json::object();
  out["keys"] = std::move(keys);
  return out;
}

// Null clears the reference at once. The other two forms only hand the slot to the resolver, as
// the target may not have been built yet.
void ReadRef(const Json& in, const RefSlot& slot, ReadContext& ctx) {
  if (in.is_null()) {
    slot.assign(slot.ref, nullptr);
    return;
  }
  // Exactly one member is required, so an object with both "ref" and "asset" is ambiguous and
  // falls through to the report at the end.
  if (in.is_object() && in.size() == 1) {
    if (auto it = in.find("ref"); it != in.end()) {
      auto scope = ctx.Enter("ref");
      std::int64_t id = 0;
      if (!ReadInteger(*it, std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max(), id, ctx))
        return;
      // Checked after the id is read, so a malformed id is reported even where references cannot
      // be resolved.
      if (!ctx.Resolver()) {
        ctx.Report("references to objects are not read here");
        return;
      }
      ctx.Resolver()->LocalRef(id, slot, ctx);
      return;
    }
    if (auto it = in.find("asset"); it != in.end()) {
      auto scope = ctx.Enter("asset");
      std::string path;
      if (!ReadString(*it, path, ctx)) return;
      if (!ctx.Resolver()) {
        ctx.Report("references to assets are not read here");
        return;
      }
      ctx.Resolver()->AssetRef(path, slot, ctx);
      return;
    }
  }
  ctx.Report(std::string("expected null, {\"ref\": id} or {\"asset\": path}, found ") +
             (in.is_object() ? "another object" : JsonTypeName(in)));
}

void ReadBindings(const Json& in, BoundEventBase& event, ReadContext& ctx) {
  if (!ExpectArray(in, ctx)) return;
  auto& bindings = event.Bindings();
  bindings.clear();
  // Sized once before any target is read: ReadValue passes on the address of binding.target for
  // later assignment, and growing the list element by element would move the bindings and leave
  // that address dangling.
  bindings.resize(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    auto scope = ctx.Enter(i);
    const Json& item = in[i];
    if (!item.is_object()) {
      Expected("an object", item, ctx);
      continue;
    }
    EventBinding& binding = bindings[i];
    for (const auto& [member, value] : item.items()) {
      auto memberScope = ctx.Enter(member);
      if (member == "target") {
        ReadValue(value, binding.target, ctx);
      } else if (member == "method") {
        ReadString(value, binding.method, ctx);
      } else if (member == "argument") {
        // The JSON type picks the argument's type, so 4 is stored as an int and 4.0 as a float.
        // Anything unusable, such as null, an array or an integer beyond int, is reported and
        // leaves the argument unset.
        if (value.is_boolean())
          binding.argument = value.get<bool>();
        else if (value.is_number_integer() || value.is_number_unsigned()) {
          std::int64_t v = 0;
          if (ReadInteger(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                          v, ctx))
            binding.argument = static_cast<int>(v);
        } else if (value.is_number_float())
          binding.argument = static_cast<float>(value.get<double>());
        else if (value.is_string())
          binding.argument = value.get<std::string>();
        else
          Expected("a boolean, number or string", value, ctx);
      } else if (ctx.Authored()) {
        ctx.Report("unknown member '" + member + "' of a binding");
      }
    }
    // The target's type is known only once references are resolved. A target that failed to
    // resolve has been reported already.
    const auto target = item.find("target");
    const bool named = target != item.end() && !target->is_null();
    // The pointer is captured by value because the scopes that form it are closed when this runs.
    // The event is captured by reference and must outlive the deferred call.
    ctx.Defer([&event, i, named, pointer = ctx.Pointer()](ReadContext& later) {
      // The list may have been replaced or shortened since this was queued, so the index is
      // checked again.
      if (i >= event.Bindings().size()) return;
      const EventBinding& binding = event.Bindings()[i];
      if (named && !binding.target.IsSet()) return;
      std::string why = event.CheckBinding(binding);
      if (!why.empty()) later.ReportAt(pointer, std::move(why));
    });
  }
}

Json BindingsJson(const BoundEventBase& event, WriteContext& ctx) {
  Json out = Json::array();
  for (const EventBinding& binding : event.Bindings()) {
    Json item = Json::object();
    item["target"] = ctx.RefJson(binding.target.TryGet());
    item["method"] = binding.method;
    // An unset argument writes no "argument" member at all, and neither does a pointer
    // alternative. Floats go through JsonFromFloat like other float fields; the rest convert
    // directly.
    std::visit(
        [&item](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, float>)
            item["argument"] = JsonFromFloat(v);
          else if constexpr (!std::is_same_v<V, std::monostate> && !std::is_pointer_v<V>)
            item["argument"] = v;
        },
        binding.argument);
    out.push_back(std::move(item));
  }
  return out;
}

// The target goes through CopyValue with the clone context, while method and argument are plain
// copies. The two events must be different objects, since the destination is cleared before the
// source is read.
void CopyBindings(const BoundEventBase& from, BoundEventBase& to, const CloneContext& ctx) {
  auto& out = to.Bindings();
  out.clear();
  out.reserve(from.Bindings().size());
  for (const EventBinding& binding : from.Bindings()) {
    EventBinding copy;
    CopyValue(binding.target, copy.target, ctx);
    copy.method = binding.method;
    copy.argument = binding.argument;
    out.push_back(std::move(copy));
  }
}

// Replaces out with an object holding the fields that belong to the context's mode. The record is
// const here, yet its hook may write to it, so it must not be an object defined const.
void WriteRecord(const TypeInfo& type, const void* record, Json& out, WriteContext& ctx) {
  // Hooks refresh mirror fields (a dictionary's lists) from the record's own state.
  type.BeforeStore(const_cast<void*>(record));
  out = Json::object();
  for (const FieldInfo* field : type.Fields()) {
    if (!field->In(ctx.Mode())) continue;
    field->Write(record, out[field->Name()], ctx);
  }
}

// Walks the JSON members rather than the field table, so a field missing from the JSON keeps the
// value the record already had.
void ReadRecord(const TypeInfo& type, const Json& in, void* record, ReadContext& ctx,
                std::span<const std::string_view> skip) {
  if (!in.is_object()) {
    Expected("an object", in, ctx);
    return;
  }
  for (const auto& [member, value] : in.items()) {
    // The skip list covers this level only. Nested records are read with an empty one, so an "id"
    // inside them is an ordinary field name.
    if (std::find(skip.begin(), skip.end(), member) != skip.end()) continue;
    const FieldInfo* field = type.FindField(member);
    if (!field || !field->In(ctx.Mode())) {
      // Outside authored content, members that are unknown or do not belong to the mode are
      // ignored, so such data still loads when the field table no longer matches it.
      if (!ctx.Authored()) continue;
      auto scope = ctx.Enter(member);
      if (!field)
        ctx.Report("unknown field '" + member + "' of " + type.Name());
      else
        ctx.Report("field '" + member + "' of " + type.Name() + " is not authored");
      continue;
    }
    auto scope = ctx.Enter(member);
    field->Read(value, record, ctx);
  }
  // Queued rather than called, since references in the record may still be unset. A nested record
  // is queued before the one that holds it, because its own read finishes first. The record must
  // stay at this address until the hook runs.
  if (type.HasHooks()) ctx.QueueAfterLoad(type, record);
}

// The source's hook runs first so its mirror fields are current when they are copied. The copy's
// AfterLoad runs at once, unlike in ReadRecord, where it waits.
void CopyRecord(const TypeInfo& type, const void* from, void* to, const CloneContext& ctx) {
  type.BeforeStore(const_cast<void*>(from));
  for (const FieldInfo* field : type.CopiedFields()) field->Copy(from, to, ctx);
  type.AfterLoad(to);
}

// value must point to the C++ type that ops describes, as the casts below are unchecked. A new
// FieldKind needs a case here and in ReadDescribed; without one, both functions would do nothing
// and report nothing.
void WriteDescribed(const ValueOps& ops, const void* value, Json& out, WriteContext& ctx) {
  switch (ops.kind) {
    case FieldKind::Bool:
      out = *static_cast<const bool*>(value);
      return;
    case FieldKind::Enum:
    // Enums share the integer path, so they are stored as numbers and not by name.
    case FieldKind::Int:
    case FieldKind::Int64:
      out = ops.getInteger(value);
      return;
    case FieldKind::Float:
      out = JsonFromFloat(static_cast<float>(ops.getNumber(value)));
      return;
    case FieldKind::Double:
      out = ops.getNumber(value);
      return;
    case FieldKind::String:
      out = *static_cast<const std::string*>(value);
      return;
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Vec4:
    case FieldKind::Quat: {
      // Four floats fit the largest kind here, Quat; ops.floats says how many are used, so a Vec2
      // writes an array of two.
      float floats[4] = {};
      ops.getFloats(value, floats);
      out = FloatsJson(floats, ops.floats);
      return;
    }
    case FieldKind::Curve:
      out = CurveJson(*static_cast<const Curve*>(value));
      return;
    case FieldKind::Ref:
      out = ctx.RefJson(ops.refTarget(value));
      return;
    case FieldKind::List: {
      out = Json::array();
      const std::size_t size = ops.listSize(value);
      for (std::size_t i = 0; i < size; ++i) {
        Json item;
        // Lists of bool go by value, because the packed elements of a std::vector<bool> have no
        // address to pass to WriteDescribed.
        if (ops.boolAt)
          item = ops.boolAt(value, i);
        else
          WriteDescribed(*ops.element, ops.listAtConst(value, i), item, ctx);
        out.push_back(std::move(item));
      }
      return;
    }
    case FieldKind::Event:
      out = BindingsJson(*ops.eventConst(value), ctx);
      return;
    case FieldKind::Record:
      WriteRecord(ops.record(), value, out, ctx);
      return;
  }
}

void ReadDescribed(const ValueOps& ops, const Json& in, void* value, ReadContext& ctx) {
  switch (ops.kind) {
    case FieldKind::Bool:
      ReadBool(in, *static_cast<bool*>(value), ctx);
      return;
    case FieldKind::Enum:
    case FieldKind::Int:
    case FieldKind::Int64: {
      std::int64_t v = 0;
      // The limits come from the description, so a number too large for the field is reported
      // instead of being cut down to fit.
      if (ReadInteger(in, ops.minInteger, ops.maxInteger, v, ctx)) ops.setInteger(value, v);
      return;
    }
    case FieldKind::Float:
    case FieldKind::Double: {
      double v = 0.0;
      if (ReadNumber(in, v, ctx)) ops.setNumber(value, v);
      return;
    }
    case FieldKind::String:
      ReadString(in, *static_cast<std::string*>(value), ctx);
      return;
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Vec4:
    case FieldKind::Quat: {
      float v[4] = {};
      if (ReadFloats(in, v, ops.floats, ctx)) ops.setFloats(value, v);
      return;
    }
    case FieldKind::Curve:
      ReadCurve(in, *static_cast<Curve*>(value), ctx);
      return;
    case FieldKind::Ref:
      // The slot carries the field's address and its assign function, which lets a resolver set
      // the reference later without knowing its C++ type.
      ReadRef(in, RefSlot{value, ops.assignRef, ops.refTypeName, ops.refIsComponent}, ctx);
      return;
    case FieldKind::List: {
      if (!ExpectArray(in, ctx)) return;
      // The list gets its full size before any element is read, so the addresses of references
      // inside elements stay valid for later assignment. An element that fails to read keeps its
      // place, and the ones after it keep their index.
      ops.listReset(value, in.size());
      for (std::size_t i = 0; i < in.size(); ++i) {
        auto scope = ctx.Enter(i);
        if (ops.setBoolAt) {
          bool b = false;
          if (ReadBool(in[i], b, ctx)) ops.setBoolAt(value, i, b);
        } else {
          ReadDescribed(*ops.element, in[i], ops.listAt(value, i), ctx);
        }
      }
      return;
    }
    case FieldKind::Event:
      ReadBindings(in, *ops.event(value), ctx);
      return;
    case FieldKind::Record:
      ReadRecord(ops.record(), in, value, ctx);
      return;
  }
}

}  // namespace engine::detail
