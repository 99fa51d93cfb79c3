/*
 * Turns a predicate condition into field metadata and back, with kShowIf naming the kind of
 * condition.
 */
#include "sdk/tooling/KxPredicateShowAttribute.h"

#include "sdk/tooling/KxFieldDisplayMeta.h"

namespace Karvex::Corevane {

KxPredicateShowAttribute::KxPredicateShowAttribute(std::string predicate, bool isReadOnly)
    : Predicate(std::move(predicate)), IsReadOnly(isReadOnly) {}

engine::FieldMeta KxPredicateShowAttribute::ToMeta() const {
    using M = KxFieldDisplayMeta;
    return {{M::kShowIf, "predicate"},
            {M::kShowIfPredicate, Predicate},
            {M::kShowIfReadOnly, M::BoolText(IsReadOnly)}};
}

std::optional<KxPredicateShowAttribute> KxPredicateShowAttribute::FromMeta(const engine::FieldMeta& meta) {
    using M = KxFieldDisplayMeta;
    // Another kind of condition, or none, gives no attribute. An empty predicate name still reads
    // back, so a caller has to test for it.
    if (M::Get(meta, M::kShowIf) != "predicate")
        return std::nullopt;
    return KxPredicateShowAttribute(M::Get(meta, M::kShowIfPredicate), M::IsSet(meta, M::kShowIfReadOnly));
}

} // namespace Karvex::Corevane
