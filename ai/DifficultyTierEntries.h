#pragma once

// Registration of the tier entries shared by both difficulty settings assets (their .cpp files).
#include "ai/DifficultyBlend.h"
#include "engine/assets/Reflection.h"

#include <memory>
#include <string>

namespace Karvex::DifficultyBlend {

// Registers settings type S with its four tier entries of profiles P. A document gives each entry
// as an object of its fields (missing fields keep their defaults), or null for an empty entry.
template <class S, class P> void RegisterTierEntries(engine::TypeRegistry& r, const char* typeName) {
    auto builder = r.Record<S>(typeName);
    const std::pair<const char*, std::shared_ptr<P> S::*> entries[] = {
        {"bronze", &S::bronze}, {"silver", &S::silver}, {"gold", &S::gold}, {"diamond", &S::diamond}};
    // The entry is a nested record, not a resource path: null empties it, and an empty entry is
    // written as null.
    for (const auto& [name, member] : entries)
        builder.Field(name, member)
            .Codec(
                [](std::shared_ptr<P>& entry, const nlohmann::json& value, engine::JsonReader& reader) {
                    if (value.is_null()) {
                        entry.reset();
                        return;
                    }
                    P profile = entry ? *entry : P{};
                    engine::ReadValue(profile, value, reader);
                    entry = std::make_shared<P>(std::move(profile));
                },
                [](const std::shared_ptr<P>& entry, engine::JsonWriter& writer) {
                    return entry ? engine::WriteValue(*entry, writer) : nlohmann::ordered_json();
                });
}

} // namespace Karvex::DifficultyBlend
