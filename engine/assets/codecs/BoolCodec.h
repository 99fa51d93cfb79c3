/*
 * Maps bool fields to JSON booleans: Write passes the value straight through, and Read refuses
 * other JSON types instead of converting them.
 */
#pragma once

#include "engine/assets/codecs/Codec.h"

namespace engine {

// true or false.
template <> struct FieldCodec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string TypeName(const TypeRegistry&) { return "bool"; }
    static void Read(bool& out, const nlohmann::json& value, JsonReader& reader);
    static nlohmann::ordered_json Write(bool value, JsonWriter&) { return value; }
};

} // namespace engine
