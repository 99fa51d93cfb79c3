/*
 * Stores text fields as plain JSON strings, with the same set of static members that the map codec
 * calls on its element type.
 */
#pragma once

#include "engine/assets/codecs/Codec.h"

namespace engine {

// A JSON string.
template <> struct FieldCodec<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string TypeName(const TypeRegistry&) { return "string"; }
    static void Read(std::string& out, const nlohmann::json& value, JsonReader& reader);
    static nlohmann::ordered_json Write(const std::string& value, JsonWriter&) { return value; }
};

} // namespace engine
