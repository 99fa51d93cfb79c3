#pragma once

#include "engine/assets/codecs/Codec.h"
#include "engine/math/Quaternion.h"

namespace engine {

// Euler degrees [x, y, z], or {"x", "y", "z", "w"} (normalised; a zero length is refused).
template <> struct FieldCodec<Quaternion> {
    static constexpr FieldKind kind = FieldKind::Quaternion;
    static std::string TypeName(const TypeRegistry&) { return "Quaternion"; }
    static void Read(Quaternion& out, const nlohmann::json& value, JsonReader& reader);
    static nlohmann::ordered_json Write(const Quaternion& value, JsonWriter& writer);
};

} // namespace engine
