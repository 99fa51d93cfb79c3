#pragma once

#include "engine/assets/codecs/Codec.h"
#include "engine/math/Vector4.h"

namespace engine {

// {"x", "y", "z", "w"} or [x, y, z, w] (members left out keep their value).
template <> struct FieldCodec<Vector4> {
    static constexpr FieldKind kind = FieldKind::Vector4;
    static std::string TypeName(const TypeRegistry&) { return "Vector4"; }
    static void Read(Vector4& out, const nlohmann::json& value, JsonReader& reader);
    static nlohmann::ordered_json Write(const Vector4& value, JsonWriter& writer);
};

} // namespace engine
