/*
 * Reads and writes a vector by handing each element to the codec of its own type, so nested lists
 * work by recursion. The reader enters each index first, which lets an error point at the element.
 */
#pragma once

#include "engine/assets/codecs/Codec.h"

namespace engine {

// std::vector of any kind: a JSON list.
template <class E, class A> struct FieldCodec<std::vector<E, A>> {
    static constexpr FieldKind kind = FieldKind::List;
    static std::string TypeName(const TypeRegistry& registry) {
        return "List<" + FieldCodec<E>::TypeName(registry) + ">";
    }
    static void Read(std::vector<E, A>& out, const nlohmann::json& value, JsonReader& reader) {
        if (!value.is_array())
            reader.Fail("expected a list, got " + JsonReader::Describe(value));
        // Sized once up front: references into the elements must keep their address.
        out.clear();
        // After the clear, every element is newly made, so members an element's JSON leaves out
        // get defaults and not values from the previous list.
        out.resize(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            auto scope = reader.EnterIndex(i);
            if constexpr (std::is_same_v<E, bool>) {
                // std::vector<bool> packs its elements and returns a proxy, which can't bind to
                // the bool& that Read takes.
                bool b = false;
                FieldCodec<bool>::Read(b, value[i], reader);
                out[i] = b;
            } else {
                FieldCodec<E>::Read(out[i], value[i], reader);
            }
        }
    }
    static nlohmann::ordered_json Write(const std::vector<E, A>& value, JsonWriter& writer) {
        // Starting from an explicit array makes an empty vector come out as [] and not null, which
        // Read would refuse.
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& item : value) {
            if constexpr (std::is_same_v<E, bool>)
                out.push_back(static_cast<bool>(item));
            else
                out.push_back(FieldCodec<E>::Write(item, writer));
        }
        return out;
    }
};

} // namespace engine
