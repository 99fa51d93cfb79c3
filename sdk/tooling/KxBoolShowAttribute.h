#pragma once

#include "engine/assets/FieldInfo.h"

#include <optional>
#include <string>

namespace Karvex::Corevane {

// Shows a field only while the named bool field holds ShowWhenEqualToValue. With IsReadOnly a
// failed condition shows the field read-only instead of hiding it.
class KxBoolShowAttribute {
public:
    // The bool field the condition reads.
    std::string ConditionalSourceField = "";
    // The value that shows the field.
    bool ShowWhenEqualToValue = false;
    // Show read-only instead of hiding.
    bool IsReadOnly = false;

    KxBoolShowAttribute() = default;
    KxBoolShowAttribute(std::string conditionalSourceField, bool showWhenEqualToValue);
    KxBoolShowAttribute(std::string conditionalSourceField, bool isReadOnly, bool showWhenEqualToValue);

    // The attribute as field metadata.
    engine::FieldMeta ToMeta() const;
    operator engine::FieldMeta() const { return ToMeta(); }
    // The attribute stored in `meta`, if it holds one.
    static std::optional<KxBoolShowAttribute> FromMeta(const engine::FieldMeta& meta);
};

} // namespace Karvex::Corevane
