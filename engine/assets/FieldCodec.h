#pragma once

// Conversion between JSON and every field kind the registry supports. One pair of templates,
// ReadValue and WriteValue, picks the conversion from the C++ type; registered types only add
// their field tables.

#include "engine/assets/Asset.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/JsonWriter.h"
#include "engine/assets/ReferenceTable.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// Loads the asset a field names; defined in Resources.h (a document may reference other assets).
template <class T> std::shared_ptr<T> LoadReferencedAsset(const std::string& path);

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

std::string TypeNameOf(const TypeRegistry& registry, const std::type_info& type);
// Floats are written through their shortest text so 0.1f reads "0.1", not 0.10000000149011612.
nlohmann::ordered_json WriteFloat(float value);
nlohmann::ordered_json WriteDouble(double value);
double ReadNumber(const nlohmann::json& value, JsonReader& reader);
void ReadFloats(float* out, int count, const char* const* keys, const nlohmann::json& value,
                JsonReader& reader, const char* typeName);
void ReadQuaternion(Quaternion& out, const nlohmann::json& value, JsonReader& reader);
void ReadColor(Color& out, const nlohmann::json& value, JsonReader& reader);
int64_t ReadEnumValue(const EnumInfo& info, const nlohmann::json& value, JsonReader& reader);
void ReadRecordFields(const TypeInfo& info, void* record, const nlohmann::json& value, JsonReader& reader);
nlohmann::ordered_json WriteRecordFields(const TypeInfo& info, const void* record, JsonWriter& writer);
// The reference target and component name of a ref value; false for null or "".
bool ParseRefValue(const nlohmann::json& value, JsonReader& reader, std::string& path,
                   std::string& component);
// The first component on `target` of the registered type named `component`, or null with `problem` set.
Component* FindComponentByName(GameObject& target, const std::string& component, const TypeRegistry& registry,
                               std::string& problem);
nlohmann::ordered_json WriteRefValue(const GameObject* object, const Component* component,
                                     JsonWriter& writer);

} // namespace detail

// What a field of C++ type V is, for the registry and the inspector.
template <class V> constexpr FieldKind FieldKindOf() {
    using namespace detail;
    if constexpr (std::is_same_v<V, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_enum_v<V>)
        return FieldKind::Enum;
    else if constexpr (std::is_integral_v<V>)
        return FieldKind::Int;
    else if constexpr (std::is_same_v<V, float>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<V, double>)
        return FieldKind::Double;
    else if constexpr (std::is_same_v<V, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<V, Vector2>)
        return FieldKind::Vector2;
    else if constexpr (std::is_same_v<V, Vector3>)
        return FieldKind::Vector3;
    else if constexpr (std::is_same_v<V, Vector4>)
        return FieldKind::Vector4;
    else if constexpr (std::is_same_v<V, Quaternion>)
        return FieldKind::Quaternion;
    else if constexpr (std::is_same_v<V, Color>)
        return FieldKind::Color;
    else if constexpr (std::is_same_v<V, Rect>)
        return FieldKind::Rect;
    else if constexpr (IsRef<V>::value)
        return std::is_same_v<typename IsRef<V>::Element, GameObject> ? FieldKind::ObjectRef
                                                                      : FieldKind::ComponentRef;
    else if constexpr (IsSharedPtr<V>::value)
        return FieldKind::Asset;
    else if constexpr (IsVector<V>::value)
        return FieldKind::List;
    else if constexpr (IsStringMap<V>::value)
        return FieldKind::Map;
    else
        return FieldKind::Record;
}

// Readable name of a field type ("float", "List<Vector3>", "Ref<Button>").
template <class V> std::string FieldTypeName(const TypeRegistry& registry) {
    using namespace detail;
    if constexpr (std::is_same_v<V, bool>)
        return "bool";
    else if constexpr (std::is_enum_v<V>) {
        const EnumInfo* e = registry.FindEnum(typeid(V));
        return e ? e->name : TypeNameOf(registry, typeid(V));
    } else if constexpr (std::is_integral_v<V>)
        return std::is_signed_v<V> ? "int" + std::to_string(sizeof(V) * 8)
                                   : "uint" + std::to_string(sizeof(V) * 8);
    else if constexpr (std::is_same_v<V, float>)
        return "float";
    else if constexpr (std::is_same_v<V, double>)
        return "double";
    else if constexpr (std::is_same_v<V, std::string>)
        return "string";
    else if constexpr (IsRef<V>::value)
        return "Ref<" + TypeNameOf(registry, typeid(typename IsRef<V>::Element)) + ">";
    else if constexpr (IsSharedPtr<V>::value)
        return TypeNameOf(registry, typeid(typename IsSharedPtr<V>::Element));
    else if constexpr (IsVector<V>::value)
        return "List<" + FieldTypeName<typename IsVector<V>::Element>(registry) + ">";
    else if constexpr (IsStringMap<V>::value)
        return "Map<" + FieldTypeName<typename IsStringMap<V>::Element>(registry) + ">";
    else
        return TypeNameOf(registry, typeid(V));
}

// Reads `value` into `out`; a bad value throws AssetError through `reader`, naming the field.
template <class V> void ReadValue(V& out, const nlohmann::json& value, JsonReader& reader) {
    using namespace detail;
    if constexpr (std::is_same_v<V, bool>) {
        if (!value.is_boolean())
            reader.Fail("expected true or false, got " + JsonReader::Describe(value));
        out = value.get<bool>();
    } else if constexpr (std::is_enum_v<V>) {
        const EnumInfo* info = reader.registry().FindEnum(typeid(V));
        if (!info)
            reader.Fail("enum type " + TypeNameOf(reader.registry(), typeid(V)) + " is not registered");
        out = static_cast<V>(ReadEnumValue(*info, value, reader));
    } else if constexpr (std::is_integral_v<V>) {
        bool ok = false;
        if (value.is_number_unsigned()) {
            const auto u = value.get<uint64_t>();
            ok = u <= static_cast<uint64_t>(std::numeric_limits<V>::max());
            if (ok)
                out = static_cast<V>(u);
        } else if (value.is_number_integer()) {
            const auto i = value.get<int64_t>();
            if constexpr (std::is_signed_v<V>)
                ok = i >= static_cast<int64_t>(std::numeric_limits<V>::min()) &&
                     i <= static_cast<int64_t>(std::numeric_limits<V>::max());
            else
                ok = i >= 0 &&
                     static_cast<uint64_t>(i) <= static_cast<uint64_t>(std::numeric_limits<V>::max());
            if (ok)
                out = static_cast<V>(i);
        } else if (value.is_number_float()) {
            // 3.0 is accepted as 3; 3.5 is not an integer.
            const double d = value.get<double>();
            if (d != static_cast<double>(static_cast<int64_t>(d)))
                reader.Fail("expected an integer, got " + JsonReader::Describe(value));
            ok = d >= static_cast<double>(std::numeric_limits<V>::min()) &&
                 d <= static_cast<double>(std::numeric_limits<V>::max());
            if (ok)
                out = static_cast<V>(d);
        } else {
            reader.Fail("expected an integer, got " + JsonReader::Describe(value));
        }
        if (!ok)
            reader.Fail("integer " + JsonReader::Describe(value) + " is out of range for " +
                        FieldTypeName<V>(reader.registry()));
    } else if constexpr (std::is_floating_point_v<V>) {
        const double d = ReadNumber(value, reader);
        if constexpr (std::is_same_v<V, float>) {
            const double limit = std::numeric_limits<float>::max();
            if (d - d == 0.0 && (d > limit || d < -limit)) // finite but beyond float
                reader.Fail("number " + JsonReader::Describe(value) + " is out of range for float");
        }
        out = static_cast<V>(d);
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!value.is_string())
            reader.Fail("expected a string, got " + JsonReader::Describe(value));
        out = value.get<std::string>();
    } else if constexpr (std::is_same_v<V, Vector2>) {
        static const char* const keys[] = {"x", "y"};
        ReadFloats(&out.x, 2, keys, value, reader, "Vector2");
    } else if constexpr (std::is_same_v<V, Vector3>) {
        static const char* const keys[] = {"x", "y", "z"};
        ReadFloats(&out.x, 3, keys, value, reader, "Vector3");
    } else if constexpr (std::is_same_v<V, Vector4>) {
        static const char* const keys[] = {"x", "y", "z", "w"};
        ReadFloats(&out.x, 4, keys, value, reader, "Vector4");
    } else if constexpr (std::is_same_v<V, Rect>) {
        static const char* const keys[] = {"x", "y", "width", "height"};
        ReadFloats(&out.x, 4, keys, value, reader, "Rect");
    } else if constexpr (std::is_same_v<V, Quaternion>) {
        ReadQuaternion(out, value, reader);
    } else if constexpr (std::is_same_v<V, Color>) {
        ReadColor(out, value, reader);
    } else if constexpr (IsRef<V>::value) {
        using T = typename IsRef<V>::Element;
        out = nullptr;
        std::string path, component;
        if (!ParseRefValue(value, reader, path, component))
            return;
        if (!reader.references())
            reader.Fail("object references are only allowed inside scenes and templates");
        const TypeRegistry* registry = &reader.registry();
        V* target = &out;
        reader.references()->Add(
            reader.Location(), path, component, [target, registry](GameObject& go, const std::string& comp) {
                if constexpr (std::is_same_v<T, GameObject>) {
                    if (!comp.empty())
                        return std::string("a GameObject reference takes no component");
                    *target = &go;
                    return std::string();
                } else {
                    T* typed = nullptr;
                    if (comp.empty()) {
                        for (size_t i = 0; i < go.componentCount() && !typed; ++i)
                            typed = dynamic_cast<T*>(go.componentAt(i));
                        if (!typed)
                            return "the object has no " + TypeNameOf(*registry, typeid(T));
                    } else {
                        std::string problem;
                        Component* found = FindComponentByName(go, comp, *registry, problem);
                        if (!found)
                            return problem;
                        typed = dynamic_cast<T*>(found);
                        if (!typed)
                            return "component " + comp + " is not a " + TypeNameOf(*registry, typeid(T));
                    }
                    *target = typed;
                    return std::string();
                }
            });
    } else if constexpr (IsSharedPtr<V>::value) {
        using T = typename IsSharedPtr<V>::Element;
        out.reset();
        if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty()))
            return;
        if (!value.is_string())
            reader.Fail("expected a resource path, got " + JsonReader::Describe(value));
        const std::string& path = value.get_ref<const std::string&>();
        out = LoadReferencedAsset<T>(path);
        if (!out)
            reader.Fail("cannot load " + TypeNameOf(reader.registry(), typeid(T)) + " '" + path + "'");
    } else if constexpr (IsVector<V>::value) {
        using E = typename IsVector<V>::Element;
        if (!value.is_array())
            reader.Fail("expected a list, got " + JsonReader::Describe(value));
        // Sized once up front: references into the elements must keep their address.
        out.clear();
        out.resize(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            auto scope = reader.EnterIndex(i);
            if constexpr (std::is_same_v<E, bool>) {
                bool b = false;
                ReadValue(b, value[i], reader);
                out[i] = b;
            } else {
                ReadValue(out[i], value[i], reader);
            }
        }
    } else if constexpr (IsStringMap<V>::value) {
        if (!value.is_object())
            reader.Fail("expected an object, got " + JsonReader::Describe(value));
        out.clear();
        for (const auto& [key, item] : value.items()) {
            auto scope = reader.Enter(key);
            ReadValue(out[key], item, reader);
        }
    } else {
        static_assert(std::is_class_v<V> && std::is_default_constructible_v<V>,
                      "this field type cannot be serialised");
        const TypeInfo* info = reader.registry().Find(std::type_index(typeid(V)));
        if (!info || info->isComponent)
            reader.Fail("record type " + TypeNameOf(reader.registry(), typeid(V)) + " is not registered");
        ReadRecordFields(*info, &out, value, reader);
    }
}

// Writes `value` as JSON (the form ReadValue reads back).
template <class V> nlohmann::ordered_json WriteValue(const V& value, JsonWriter& writer) {
    using namespace detail;
    using Json = nlohmann::ordered_json;
    if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string>)
        return Json(value);
    else if constexpr (std::is_enum_v<V>) {
        const EnumInfo* info = writer.registry().FindEnum(typeid(V));
        const auto raw = static_cast<int64_t>(value);
        if (!info)
            return Json(raw);
        std::string name = info->NameOf(raw);
        return info->IsValid(raw) ? Json(name) : Json(raw);
    } else if constexpr (std::is_integral_v<V>)
        return Json(value);
    else if constexpr (std::is_same_v<V, float>)
        return WriteFloat(value);
    else if constexpr (std::is_same_v<V, double>)
        return WriteDouble(value);
    else if constexpr (std::is_same_v<V, Vector2>)
        return Json::array({WriteFloat(value.x), WriteFloat(value.y)});
    else if constexpr (std::is_same_v<V, Vector3>)
        return Json::array({WriteFloat(value.x), WriteFloat(value.y), WriteFloat(value.z)});
    else if constexpr (std::is_same_v<V, Vector4> || std::is_same_v<V, Quaternion>)
        return Json{{"x", WriteFloat(value.x)},
                    {"y", WriteFloat(value.y)},
                    {"z", WriteFloat(value.z)},
                    {"w", WriteFloat(value.w)}};
    else if constexpr (std::is_same_v<V, Color>)
        return Json::array(
            {WriteFloat(value.r), WriteFloat(value.g), WriteFloat(value.b), WriteFloat(value.a)});
    else if constexpr (std::is_same_v<V, Rect>)
        return Json::array(
            {WriteFloat(value.x), WriteFloat(value.y), WriteFloat(value.width), WriteFloat(value.height)});
    else if constexpr (IsRef<V>::value) {
        using T = typename IsRef<V>::Element;
        T* target = value.Get();
        if (!target)
            return Json();
        if constexpr (std::is_same_v<T, GameObject>)
            return WriteRefValue(target, nullptr, writer);
        else
            return WriteRefValue(&target->gameObject(), target, writer);
    } else if constexpr (IsSharedPtr<V>::value) {
        using T = typename IsSharedPtr<V>::Element;
        if constexpr (std::is_base_of_v<Asset, T>) {
            if (value && !value->resourcePath().empty())
                return Json(value->resourcePath());
        }
        return Json();
    } else if constexpr (IsVector<V>::value) {
        Json out = Json::array();
        for (const auto& item : value) {
            if constexpr (std::is_same_v<typename IsVector<V>::Element, bool>)
                out.push_back(Json(static_cast<bool>(item)));
            else
                out.push_back(WriteValue(item, writer));
        }
        return out;
    } else if constexpr (IsStringMap<V>::value) {
        Json out = Json::object();
        for (const auto& [key, item] : value)
            out[key] = WriteValue(item, writer);
        return out;
    } else {
        const TypeInfo* info = writer.registry().Find(std::type_index(typeid(V)));
        if (!info)
            return Json();
        return WriteRecordFields(*info, &value, writer);
    }
}

} // namespace engine

#include "engine/assets/Resources.h"
