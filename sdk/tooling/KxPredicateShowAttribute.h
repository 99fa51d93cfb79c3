#pragma once

#include "engine/assets/FieldInfo.h"

#include <optional>
#include <string>

namespace Karvex::Corevane {

// Shows a field only while the named predicate of its object holds (the inspector resolves the
// name). With IsReadOnly a failed predicate shows the field read-only instead.
class KxPredicateShowAttribute {
public:
    // The predicate's name.
    std::string Predicate = "";
    // Show read-only instead of hiding.
    bool IsReadOnly = false;

    KxPredicateShowAttribute() = default;
    explicit KxPredicateShowAttribute(std::string predicate, bool isReadOnly = false);

    // The attribute as field metadata.
    engine::FieldMeta ToMeta() const;
    operator engine::FieldMeta() const { return ToMeta(); }
    // The attribute stored in `meta`, if it holds one.
    static std::optional<KxPredicateShowAttribute> FromMeta(const engine::FieldMeta& meta);
};

} // namespace Karvex::Corevane
