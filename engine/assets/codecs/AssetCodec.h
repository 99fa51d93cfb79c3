#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/codecs/Codec.h"

namespace engine {

// std::shared_ptr<asset or data record>: a resource path, null or "" for none. Assets that are not
// an engine::Asset do not know their path and write null (give such a field a Codec to write it).
template <class T> struct FieldCodec<std::shared_ptr<T>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string TypeName(const TypeRegistry& registry) {
        return detail::TypeNameOf(registry, typeid(T));
    }
    static void Read(std::shared_ptr<T>& out, const nlohmann::json& value, JsonReader& reader) {
        out.reset();
        if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty()))
            return;
        if (!value.is_string())
            reader.Fail("expected a resource path, got " + JsonReader::Describe(value));
        const std::string& path = value.get_ref<const std::string&>();
        out = LoadReferencedAsset<T>(path, reader, TypeName(reader.registry()));
    }
    static nlohmann::ordered_json Write(const std::shared_ptr<T>& value, JsonWriter&) {
        if constexpr (std::is_base_of_v<Asset, T>) {
            if (value && !value->resourcePath().empty())
                return value->resourcePath();
        }
        return nlohmann::ordered_json();
    }
};

} // namespace engine
