#pragma once

#include "engine/assets/FieldInfo.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Karvex::Corevane {

// Shows a field only while the named flags field holds one of the listed flag values (all bits
// of the value set; 0 matches only an empty field). Keeps the values' integers.
class KxFlagShowAttribute {
public:
    // The flags field the condition reads.
    std::string ConditionalSourceField;
    // The flag values that show the field.
    std::vector<int> ShowWhenEqualToValues;
    // Show read-only instead of hiding.
    bool IsReadOnly = false;

    KxFlagShowAttribute() = default;
    KxFlagShowAttribute(std::string conditionalSourceField, std::vector<int> values, bool isReadOnly = false);
    template <class E>
    requires std::is_enum_v<E> KxFlagShowAttribute(std::string conditionalSourceField,
                                                   std::initializer_list<E> values, bool isReadOnly = false)
        : ConditionalSourceField(std::move(conditionalSourceField)), IsReadOnly(isReadOnly) {
        for (E v : values)
            ShowWhenEqualToValues.push_back(static_cast<int>(v));
    }

    // The attribute as field metadata.
    engine::FieldMeta ToMeta() const;
    operator engine::FieldMeta() const { return ToMeta(); }
    // The attribute stored in `meta`, if it holds one.
    static std::optional<KxFlagShowAttribute> FromMeta(const engine::FieldMeta& meta);
    // True when `flags` shows the field.
    bool Matches(long long flags) const;
};

} // namespace Karvex::Corevane
