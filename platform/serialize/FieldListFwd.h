#pragma once
// Forward declarations of the component registry's builder and registry, for headers whose
// components only declare `static void DeclareFields(eng::FieldList<T>&)` and whose
// registration functions take the registry by reference. The .cpp that defines the fields
// includes platform/serialize/ComponentRegistry.h (and through it the JSON library); the
// header stays light, so what only uses the component does not compile the JSON library.

namespace eng {

template <class T>
class FieldList;
class ComponentRegistry;

}  // namespace eng
