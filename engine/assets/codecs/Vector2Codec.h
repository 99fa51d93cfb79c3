#pragma once

#include "engine/assets/codecs/Codec.h"
#include "engine/math/Vector2.h"

namespace engine {

// [x, y] or {"x", "y"} (members left out keep their value).
template <> struct FieldCodec<Vector2> {
    static constexpr FieldKind kind = FieldKind::Vector2;
    static std::string TypeName(const TypeRegistry&) { return "Vector2"; }
    static void Read(Vector2& out, const nlohmann::json& value, JsonReader& reader);
    static nlohmann::ordered_json Write(const Vector2& value, JsonWriter& writer);
};

} // namespace engine
