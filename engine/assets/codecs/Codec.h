#pragma once

// The field-codec trait and the entry points every codec and loader uses. A field kind is one
// specialisation of FieldCodec<V> in its own header (see FieldCodec.h for the list):
//   static constexpr FieldKind kind;                          what the inspector shows
//   static std::string TypeName(const TypeRegistry&);          readable type ("float", "List<int>")
//   static void Read(V&, const nlohmann::json&, JsonReader&);  fails through the reader
//   static nlohmann::ordered_json Write(const V&, JsonWriter&); the form Read reads back
// The primary template (RecordCodec.h) reads registered records.

#include "engine/assets/FieldInfo.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/JsonWriter.h"
#include "engine/assets/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

template <class T> class Ref;

// JSON form of a field of C++ type V; one specialisation per field kind.
template <class V> struct FieldCodec;

namespace detail {

template <class> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Element = T; };
template <class> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { using Element = T; };
template <class> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {
    using Element = T;
};

// True when V holds object references somewhere (they need a stable address until resolved).
template <class V> constexpr bool HoldsRefs() {
    if constexpr (IsRef<V>::value)
        return true;
    else if constexpr (IsVector<V>::value)
        return HoldsRefs<typename IsVector<V>::Element>();
    else if constexpr (IsStringMap<V>::value)
        return HoldsRefs<typename IsStringMap<V>::Element>();
    else
        return false;
}

// The registered name of a type, else its readable C++ name.
std::string TypeNameOf(const TypeRegistry& registry, const std::type_info& type);
// Floats are written through their shortest text so 0.1f reads "0.1", not 0.10000000149011612.
nlohmann::ordered_json WriteFloat(float value);
nlohmann::ordered_json WriteDouble(double value);
// A number; "Infinity", "-Infinity" and "NaN" only where the reader accepts non-finite values.
double ReadNumber(const nlohmann::json& value, JsonReader& reader);
// `count` floats as a list or as an object with `keys` (members left out keep their value).
void ReadFloats(float* out, int count, const char* const* keys, const nlohmann::json& value,
                JsonReader& reader, const char* typeName);

} // namespace detail

// What a field of C++ type V is, for the registry and the inspector.
template <class V> constexpr FieldKind FieldKindOf() {
    return FieldCodec<V>::kind;
}

// Readable name of a field type ("float", "List<Vector3>", "Ref<Button>").
template <class V> std::string FieldTypeName(const TypeRegistry& registry) {
    return FieldCodec<V>::TypeName(registry);
}

// Reads `value` into `out`; a bad value throws AssetError through `reader`, naming the field.
template <class V> void ReadValue(V& out, const nlohmann::json& value, JsonReader& reader) {
    FieldCodec<V>::Read(out, value, reader);
}

// Writes `value` as JSON (the form ReadValue reads back).
template <class V> nlohmann::ordered_json WriteValue(const V& value, JsonWriter& writer) {
    return FieldCodec<V>::Write(value, writer);
}

} // namespace engine
