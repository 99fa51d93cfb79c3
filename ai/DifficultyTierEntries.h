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
    using Entry = std::shared_ptr<P> S::*;
    auto builder = r.Record<S>(typeName);
    const std::pair<const char*, Entry> entries[] = {
        {"bronze", &S::bronze}, {"silver", &S::silver}, {"gold", &S::gold}, {"diamond", &S::diamond}};
    for (const auto& [name, member] : entries)
        builder.Property(
            name, [member](const S& s) { return s.*member ? *(s.*member) : P{}; },
            [member](S& s, const P& p) { s.*member = std::make_shared<P>(p); });
    // null empties an entry; an empty entry is written as null.
    for (const auto& [name, member] : entries)
        r.PatchField<S>(name, [member](engine::FieldInfo& f) {
            f.read = [read = f.read, member](void* object, const nlohmann::json& value,
                                             engine::JsonReader& reader) {
                if (value.is_null())
                    (static_cast<S*>(object)->*member).reset();
                else
                    read(object, value, reader);
            };
            f.write = [write = f.write, member](const void* object, engine::JsonWriter& writer) {
                return static_cast<const S*>(object)->*member ? write(object, writer)
                                                              : nlohmann::ordered_json();
            };
        });
}

} // namespace Karvex::DifficultyBlend
