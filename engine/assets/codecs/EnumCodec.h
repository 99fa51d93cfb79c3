#pragma once

#include "engine/assets/EnumInfo.h"
#include "engine/assets/codecs/Codec.h"

#include <cstdint>

namespace engine {

namespace detail {
// The value named (or numbered) by `value`; flag enums also take "A|B" and ["A", "B"].
int64_t ReadEnumValue(const EnumInfo& info, const nlohmann::json& value, JsonReader& reader);
// The value's name, or its number when it has none.
nlohmann::ordered_json WriteEnumValue(const EnumInfo* info, int64_t value);
} // namespace detail

// Registered enums: the value name or its number.
template <class V>
requires std::is_enum_v<V>
struct FieldCodec<V> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::string TypeName(const TypeRegistry& registry) {
        return detail::TypeNameOf(registry, typeid(V));
    }
    static void Read(V& out, const nlohmann::json& value, JsonReader& reader) {
        const EnumInfo* info = reader.registry().FindEnum(typeid(V));
        if (!info)
            reader.Fail("enum type " + TypeName(reader.registry()) + " is not registered");
        out = static_cast<V>(detail::ReadEnumValue(*info, value, reader));
    }
    static nlohmann::ordered_json Write(V value, JsonWriter& writer) {
        return detail::WriteEnumValue(writer.registry().FindEnum(typeid(V)), static_cast<int64_t>(value));
    }
};

} // namespace engine
