#pragma once

#include "engine/assets/codecs/Codec.h"

#include <typeindex>

namespace engine {

namespace detail {
// Reads the fields of registered `info` from a JSON object into `record`, in registration order.
void ReadRecordFields(const TypeInfo& info, void* record, const nlohmann::json& value, JsonReader& reader);
// Writes every field of registered `info` held by `record`.
nlohmann::ordered_json WriteRecordFields(const TypeInfo& info, const void* record, JsonWriter& writer);
} // namespace detail

// Any other type: a registered plain record, as an object of its fields.
template <class V> struct FieldCodec {
    static_assert(std::is_class_v<V> && std::is_default_constructible_v<V>,
                  "this field type cannot be serialised");
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string TypeName(const TypeRegistry& registry) {
        return detail::TypeNameOf(registry, typeid(V));
    }
    static void Read(V& out, const nlohmann::json& value, JsonReader& reader) {
        const TypeInfo* info = reader.registry().Find(std::type_index(typeid(V)));
        if (!info || info->isComponent)
            reader.Fail("record type " + TypeName(reader.registry()) + " is not registered");
        detail::ReadRecordFields(*info, &out, value, reader);
    }
    static nlohmann::ordered_json Write(const V& value, JsonWriter& writer) {
        const TypeInfo* info = writer.registry().Find(std::type_index(typeid(V)));
        if (!info)
            return nlohmann::ordered_json();
        return detail::WriteRecordFields(*info, &value, writer);
    }
};

} // namespace engine
