#pragma once

#include "engine/assets/codecs/Codec.h"
#include "engine/math/Rect.h"

namespace engine {

// [x, y, width, height] or {"x", "y", "width", "height"}.
template <> struct FieldCodec<Rect> {
    static constexpr FieldKind kind = FieldKind::Rect;
    static std::string TypeName(const TypeRegistry&) { return "Rect"; }
    static void Read(Rect& out, const nlohmann::json& value, JsonReader& reader);
    static nlohmann::ordered_json Write(const Rect& value, JsonWriter& writer);
};

} // namespace engine
