/*
 * Stores an enum show condition as text metadata and rebuilds it from there. The value names
 * travel as one JSON array text, such as ["Red","Blue"], because each metadata entry holds a
 * single string.
 */
#include "sdk/tooling/KxEnumShowAttribute.h"

#include "sdk/tooling/KxFieldDisplayMeta.h"

#include <nlohmann/json.hpp>

namespace Karvex::Corevane {

KxEnumShowAttribute::KxEnumShowAttribute(std::string conditionalSourceField, std::vector<std::string> values,
                                         bool isReadOnly)
    : ConditionalSourceField(std::move(conditionalSourceField)), ShowWhenEqualToValues(std::move(values)),
      IsReadOnly(isReadOnly) {}

engine::FieldMeta KxEnumShowAttribute::ToMeta() const {
    using M = KxFieldDisplayMeta;
    return {{M::kShowIf, "enum"},
            {M::kShowIfField, ConditionalSourceField},
            {M::kShowIfValues, nlohmann::json(ShowWhenEqualToValues).dump()},
            {M::kShowIfReadOnly, M::BoolText(IsReadOnly)}};
}

std::optional<KxEnumShowAttribute> KxEnumShowAttribute::FromMeta(const engine::FieldMeta& meta) {
    using M = KxFieldDisplayMeta;
    if (M::Get(meta, M::kShowIf) != "enum")
        return std::nullopt;
    // The last argument turns parse exceptions off, so missing or malformed text gives a discarded
    // value that is no array. The list then stays empty and the condition matches nothing; array
    // entries that are not texts are skipped.
    const auto values = nlohmann::json::parse(M::Get(meta, M::kShowIfValues), nullptr, false);
    std::vector<std::string> texts;
    if (values.is_array())
        for (const auto& v : values)
            if (v.is_string())
                texts.push_back(v.get<std::string>());
    return KxEnumShowAttribute(M::Get(meta, M::kShowIfField), std::move(texts),
                               M::IsSet(meta, M::kShowIfReadOnly));
}

} // namespace Karvex::Corevane
