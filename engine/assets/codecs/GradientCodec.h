#pragma once

#include "engine/assets/codecs/Codec.h"
#include "engine/math/Gradient.h"

namespace engine {

// {"mode": "Blend" | "Fixed", "colorKeys": [{"time", "color"} or [time, colour]], "alphaKeys":
// [{"time", "alpha"} or [time, alpha]]}; members left out keep their value (opaque white).
template <> struct FieldCodec<Gradient> {
    static constexpr FieldKind kind = FieldKind::Gradient;
    static std::string TypeName(const TypeRegistry&) { return "Gradient"; }
    static void Read(Gradient& out, const nlohmann::json& value, JsonReader& reader);
    static nlohmann::ordered_json Write(const Gradient& value, JsonWriter& writer);
};

} // namespace engine
