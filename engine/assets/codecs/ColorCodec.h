#pragma once

#include "engine/assets/codecs/Codec.h"
#include "engine/math/Color.h"

namespace engine {

// [r, g, b] / [r, g, b, a], "#RRGGBB", "#RRGGBBAA", a colour name, or {"r", "g", "b", "a"}.
template <> struct FieldCodec<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static std::string TypeName(const TypeRegistry&) { return "Color"; }
    static void Read(Color& out, const nlohmann::json& value, JsonReader& reader);
    static nlohmann::ordered_json Write(const Color& value, JsonWriter& writer);
};

} // namespace engine
