#pragma once

// The light header of the type registry: what a class declaration needs to take part in it.
// Field tables (ENGINE_FIELDS) include engine/assets/TypeRegistry.h in their .cpp; JSON is
// read and written only where engine/assets/FieldCodec.h is included.

namespace engine {

template <class T>
class TypeBuilder;
class TypeInfo;
class TypeRegistry;

namespace detail {
/// Specialised by ENGINE_FIELDS for each type; befriended by ENGINE_TYPE.
template <class T>
struct Describe;
}  // namespace detail

}  // namespace engine

/// Inside a class: lets its field table (and nothing else) reach private members.
#define ENGINE_TYPE(T) friend struct ::engine::detail::Describe<T>;
