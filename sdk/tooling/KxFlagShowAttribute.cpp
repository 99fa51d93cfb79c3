/*
 * Stores a flags show condition as text metadata, rebuilds it, and tests a flags value against it.
 * The values are kept as integers in a JSON array text, such as [1,6].
 */
#include "sdk/tooling/KxFlagShowAttribute.h"

#include "sdk/tooling/KxFieldDisplayMeta.h"

#include <nlohmann/json.hpp>

namespace Karvex::Corevane {

KxFlagShowAttribute::KxFlagShowAttribute(std::string conditionalSourceField, std::vector<int> values,
                                         bool isReadOnly)
    : ConditionalSourceField(std::move(conditionalSourceField)), ShowWhenEqualToValues(std::move(values)),
      IsReadOnly(isReadOnly) {}

engine::FieldMeta KxFlagShowAttribute::ToMeta() const {
    using M = KxFieldDisplayMeta;
    return {{M::kShowIf, "flags"},
            {M::kShowIfField, ConditionalSourceField},
            {M::kShowIfValues, nlohmann::json(ShowWhenEqualToValues).dump()},
            {M::kShowIfReadOnly, M::BoolText(IsReadOnly)}};
}

std::optional<KxFlagShowAttribute> KxFlagShowAttribute::FromMeta(const engine::FieldMeta& meta) {
    using M = KxFieldDisplayMeta;
    if (M::Get(meta, M::kShowIf) != "flags")
        return std::nullopt;
    // Malformed text gives a discarded value instead of an exception; the list stays empty, and
    // Matches then returns false.
    const auto values = nlohmann::json::parse(M::Get(meta, M::kShowIfValues), nullptr, false);
    std::vector<int> ints;
    if (values.is_array())
        for (const auto& v : values)
            if (v.is_number_integer())
                ints.push_back(v.get<int>());
    return KxFlagShowAttribute(M::Get(meta, M::kShowIfField), std::move(ints),
                               M::IsSet(meta, M::kShowIfReadOnly));
}

bool KxFlagShowAttribute::Matches(long long flags) const {
    for (int v : ShowWhenEqualToValues) {
        // For v = 6, flags 7 match because 7 & 6 is 6, but flags 2 do not. Zero needs its own
        // test, since (flags & 0) == 0 would hold for every value.
        if (v == 0 ? flags == 0 : (flags & v) == v)
            return true;
    }
    return false;
}

} // namespace Karvex::Corevane
