/*
 * Stores a bool show condition as text metadata and rebuilds it from there. FromMeta tests the
 * kind that ToMeta wrote, so metadata of another condition kind, or of none, gives nullopt.
 */
#include "sdk/tooling/KxBoolShowAttribute.h"

#include "sdk/tooling/KxFieldDisplayMeta.h"

namespace Karvex::Corevane {

KxBoolShowAttribute::KxBoolShowAttribute(std::string conditionalSourceField, bool showWhenEqualToValue)
    : ConditionalSourceField(std::move(conditionalSourceField)), ShowWhenEqualToValue(showWhenEqualToValue) {}

// The read-only flag comes before the value here, while the two-argument form takes the value:
// ("a", true) shows on true, but ("a", true, false) is read-only and shows on false.
KxBoolShowAttribute::KxBoolShowAttribute(std::string conditionalSourceField, bool isReadOnly,
                                         bool showWhenEqualToValue)
    : ConditionalSourceField(std::move(conditionalSourceField)), ShowWhenEqualToValue(showWhenEqualToValue),
      IsReadOnly(isReadOnly) {}

engine::FieldMeta KxBoolShowAttribute::ToMeta() const {
    using M = KxFieldDisplayMeta;
    return {{M::kShowIf, "bool"},
            {M::kShowIfField, ConditionalSourceField},
            {M::kShowIfValue, M::BoolText(ShowWhenEqualToValue)},
            {M::kShowIfReadOnly, M::BoolText(IsReadOnly)}};
}

std::optional<KxBoolShowAttribute> KxBoolShowAttribute::FromMeta(const engine::FieldMeta& meta) {
    using M = KxFieldDisplayMeta;
    if (M::Get(meta, M::kShowIf) != "bool")
        return std::nullopt;
    // An absent flag reads as false.
    return KxBoolShowAttribute(M::Get(meta, M::kShowIfField), M::IsSet(meta, M::kShowIfReadOnly),
                               M::IsSet(meta, M::kShowIfValue));
}

} // namespace Karvex::Corevane
