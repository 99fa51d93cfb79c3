#pragma once

#include "engine/assets/codecs/Codec.h"

#include <concepts>
#include <limits>

namespace engine {

// float and double: a finite number. Fields declared AcceptNonFinite() also take "Infinity",
// "-Infinity" and "NaN" (JSON has no infinities; the writer uses these texts).
template <std::floating_point V> struct FieldCodec<V> {
    static constexpr FieldKind kind = std::is_same_v<V, float> ? FieldKind::Float : FieldKind::Double;
    static std::string TypeName(const TypeRegistry&) { return std::is_same_v<V, float> ? "float" : "double"; }
    static void Read(V& out, const nlohmann::json& value, JsonReader& reader) {
        const double d = detail::ReadNumber(value, reader);
        if constexpr (std::is_same_v<V, float>) {
            const double limit = std::numeric_limits<float>::max();
            if (d - d == 0.0 && (d > limit || d < -limit)) // finite but beyond float
                reader.Fail("number " + JsonReader::Describe(value) + " is out of range for float");
        }
        out = static_cast<V>(d);
    }
    static nlohmann::ordered_json Write(V value, JsonWriter&) {
        if constexpr (std::is_same_v<V, float>)
            return detail::WriteFloat(value);
        else
            return detail::WriteDouble(static_cast<double>(value));
    }
};

} // namespace engine
