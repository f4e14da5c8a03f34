#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/FieldKinds.h"
#include "engine/assets/Json.h"

// How each kind of field goes to and from JSON. The C++ type of a field picks its description
// (FieldKinds.h); a class type that is none of the known kinds is a nested record, described
// by its field table. Included where JSON is read or written; field tables need only
// FieldKinds.h.

namespace engine {
namespace detail {

// Non-template parts, in FieldCodec.cpp. Each Read* reports its own problems and returns
// whether the value was usable.
bool ReadBool(const Json& in, bool& out, ReadContext& ctx);
bool ReadInteger(const Json& in, std::int64_t min, std::int64_t max, std::int64_t& out,
                 ReadContext& ctx);
bool ReadNumber(const Json& in, double& out, ReadContext& ctx);
bool ReadString(const Json& in, std::string& out, ReadContext& ctx);
bool ReadFloats(const Json& in, float* out, int count, ReadContext& ctx);
Json FloatsJson(const float* values, int count);
void ReadCurve(const Json& in, Curve& out, ReadContext& ctx);
Json CurveJson(const Curve& curve);
void ReadRef(const Json& in, const RefSlot& slot, ReadContext& ctx);
bool ExpectArray(const Json& in, ReadContext& ctx);
void ReadBindings(const Json& in, BoundEventBase& event, ReadContext& ctx);
Json BindingsJson(const BoundEventBase& event, WriteContext& ctx);

void WriteRecord(const TypeInfo& type, const void* record, Json& out, WriteContext& ctx);
/// Reads the members of `in` into `record`; members named in `skip` belong to the caller.
void ReadRecord(const TypeInfo& type, const Json& in, void* record, ReadContext& ctx,
                std::span<const std::string_view> skip = {});

}  // namespace detail

template <class M>
void WriteValue(const M& value, Json& out, WriteContext& ctx) {
  detail::WriteDescribed(detail::kValueOps<M>, &value, out, ctx);
}

template <class M>
void ReadValue(const Json& in, M& value, ReadContext& ctx) {
  detail::ReadDescribed(detail::kValueOps<M>, in, &value, ctx);
}

}  // namespace engine

// The record look-ups the codecs use live with the builder and the registry; any header of the
// field tables brings them all.
#include "engine/assets/TypeBuilder.h"
