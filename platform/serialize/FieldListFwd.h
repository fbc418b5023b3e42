#pragma once
// Forward declarations of the component registry's builder and registry, for headers whose
// components only declare `static void DeclareFields(eng::FieldList<T>&)` and whose
// registration functions take the registry by reference. The .cpp that defines the fields
// includes platform/serialize/ComponentRegistry.h (and through it the JSON library); the
// header stays light, so what only uses the component does not compile the JSON library.
//
// A header that declares a FieldCodec<V> specialisation for its own field type (Read/Write
// defined in its .cpp) needs only this and <nlohmann/json_fwd.hpp>.

namespace eng {

template <class T>
class FieldList;
class ComponentRegistry;

class LoadContext;
/// How one field type reads from and writes to scene-file JSON (FieldCodec.h).
template <class V, class Enable = void>
struct FieldCodec;

}  // namespace eng
