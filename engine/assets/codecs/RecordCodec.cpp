/*
 * Moves a record's fields between memory and JSON through the type-erased read and write functions
 * of its TypeInfo. Unless unknown fields are allowed, every key is checked before the first field
 * is read, so a misspelt key fails while the record is still untouched.
 */
#include "engine/assets/codecs/RecordCodec.h"

namespace engine::detail {

void ReadRecordFields(const TypeInfo& info, void* record, const nlohmann::json& value, JsonReader& reader) {
    if (!value.is_object())
        reader.Fail("expected an object of " + info.name + " fields, got " + JsonReader::Describe(value));
    if (!reader.allowUnknownFields) {
        for (const auto& [key, item] : value.items()) {
            if (!info.FindField(key)) {
                auto scope = reader.Enter(key);
                reader.Fail("unknown field of " + info.name);
            }
        }
    }
    // Registration order, not the document's key order: setters may depend on fields set before them.
    for (const FieldInfo& field : info.fields) {
        auto it = value.find(field.name);
        if (it == value.end()) {
            // The lenient JSON utility overwrites what it finds and keeps the rest.
            if (field.required && !reader.allowUnknownFields) {
                auto scope = reader.Enter(field.name);
                reader.Fail("a required field is missing");
            }
            // An absent field is not reset: the record keeps the value it came in with.
            continue;
        }
        auto scope = reader.Enter(field.name);
        // The flag sits on the shared reader, so it is widened for this field and what is nested
        // in it, then put back even on an exception; otherwise later fields would inherit it.
        const bool outer = reader.acceptNonFinite;
        reader.acceptNonFinite = outer || field.acceptsNonFinite;
        try {
            field.read(record, *it, reader);
        } catch (...) {
            reader.acceptNonFinite = outer;
            throw;
        }
        reader.acceptNonFinite = outer;
    }
}

nlohmann::ordered_json WriteRecordFields(const TypeInfo& info, const void* record, JsonWriter& writer) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // ordered_json keeps insertion order, so the output follows registration order too.
    for (const FieldInfo& field : info.fields)
        out[field.name] = field.write(record, writer);
    return out;
}

} // namespace engine::detail
