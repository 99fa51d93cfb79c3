/*
 * Turns a string-keyed map into a JSON object and back, handing each value to the element type's
 * codec, so a map can hold whatever that codec can read and write.
 */
#pragma once

#include "engine/assets/codecs/Codec.h"

namespace engine {

// std::map<std::string, any kind>: a JSON object.
template <class E, class C, class A> struct FieldCodec<std::map<std::string, E, C, A>> {
    static constexpr FieldKind kind = FieldKind::Map;
    static std::string TypeName(const TypeRegistry& registry) {
        return "Map<" + FieldCodec<E>::TypeName(registry) + ">";
    }
    static void Read(std::map<std::string, E, C, A>& out, const nlohmann::json& value, JsonReader& reader) {
        if (!value.is_object())
            reader.Fail("expected an object, got " + JsonReader::Describe(value));
        // The read replaces the map and does not merge into it: earlier entries are dropped, and
        // each item is read into a newly created default element.
        out.clear();
        for (const auto& [key, item] : value.items()) {
            auto scope = reader.Enter(key);
            FieldCodec<E>::Read(out[key], item, reader);
        }
    }
    static nlohmann::ordered_json Write(const std::map<std::string, E, C, A>& value, JsonWriter& writer) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const auto& [key, item] : value)
            out[key] = FieldCodec<E>::Write(item, writer);
        return out;
    }
};

} // namespace engine
