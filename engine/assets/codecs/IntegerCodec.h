/*
 * Covers the integral types except bool with one codec that checks the range before narrowing.
 * Read branches on how the JSON library stored the number, since unsigned, signed and floating
 * values each need their own comparison. `out` is assigned only when the check passes, and range
 * errors from all branches meet in one failure at the end.
 */
#pragma once

#include "engine/assets/codecs/Codec.h"

#include <concepts>
#include <cstdint>
#include <limits>

namespace engine {

// Integers of any width; a value outside the type's range, or with a fraction, is refused.
template <std::integral V>
requires(!std::same_as<V, bool>) struct FieldCodec<V> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string TypeName(const TypeRegistry&) {
        // The name comes from signedness and size, so a 2-byte signed type is "int16" and an
        // 8-byte unsigned one "uint64".
        return (std::is_signed_v<V> ? "int" : "uint") + std::to_string(sizeof(V) * 8);
    }
    static void Read(V& out, const nlohmann::json& value, JsonReader& reader) {
        bool ok = false;
        // Must be tested first: is_number_integer is also true for unsigned numbers, and values
        // above the int64_t maximum fit only in uint64_t. For an 8-bit unsigned V, 255 passes and
        // 256 is refused.
        if (value.is_number_unsigned()) {
            const auto u = value.get<uint64_t>();
            ok = u <= static_cast<uint64_t>(std::numeric_limits<V>::max());
            if (ok)
                out = static_cast<V>(u);
        } else if (value.is_number_integer()) {
            const auto i = value.get<int64_t>();
            if constexpr (std::is_signed_v<V>)
                ok = i >= static_cast<int64_t>(std::numeric_limits<V>::min()) &&
                     i <= static_cast<int64_t>(std::numeric_limits<V>::max());
            else
                ok = i >= 0 &&
                     static_cast<uint64_t>(i) <= static_cast<uint64_t>(std::numeric_limits<V>::max());
            if (ok)
                out = static_cast<V>(i);
        } else if (value.is_number_float()) {
            // 3.0 is accepted as 3; 3.5 is not an integer.
            const double d = value.get<double>();
            if (d != static_cast<double>(static_cast<int64_t>(d)))
                reader.Fail("expected an integer, got " + JsonReader::Describe(value));
            ok = d >= static_cast<double>(std::numeric_limits<V>::min()) &&
                 d <= static_cast<double>(std::numeric_limits<V>::max());
            if (ok)
                out = static_cast<V>(d);
        } else {
            reader.Fail("expected an integer, got " + JsonReader::Describe(value));
        }
        if (!ok)
            reader.Fail("integer " + JsonReader::Describe(value) + " is out of range for " +
                        TypeName(reader.registry()));
    }
    static nlohmann::ordered_json Write(V value, JsonWriter&) { return value; }
};

} // namespace engine
