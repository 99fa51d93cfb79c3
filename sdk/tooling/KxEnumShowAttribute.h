#pragma once

#include "engine/assets/FieldInfo.h"
#include "engine/assets/TypeRegistry.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Karvex::Corevane {

// Shows a field only while the named enum field holds one of the listed values, kept as their
// value names. With IsReadOnly a failed condition shows the field read-only instead.
class KxEnumShowAttribute {
public:
    // The enum field the condition reads.
    std::string ConditionalSourceField;
    // Names of the values that show the field.
    std::vector<std::string> ShowWhenEqualToValues;
    // Show read-only instead of hiding.
    bool IsReadOnly = false;

    KxEnumShowAttribute() = default;
    KxEnumShowAttribute(std::string conditionalSourceField, std::vector<std::string> values,
                        bool isReadOnly = false);
    // Keeps the registered names of `values` (their numbers when the enum is not registered).
    template <class E>
    requires std::is_enum_v<E>
    KxEnumShowAttribute(std::string conditionalSourceField, std::initializer_list<E> values,
                        bool isReadOnly = false,
                        const engine::TypeRegistry& registry = engine::TypeRegistry::Instance())
        : ConditionalSourceField(std::move(conditionalSourceField)), IsReadOnly(isReadOnly) {
        const engine::EnumInfo* info = registry.FindEnum(typeid(E));
        for (E v : values) {
            const auto raw = static_cast<int64_t>(v);
            ShowWhenEqualToValues.push_back(info ? info->NameOf(raw) : std::to_string(raw));
        }
    }

    // The attribute as field metadata.
    engine::FieldMeta ToMeta() const;
    operator engine::FieldMeta() const { return ToMeta(); }
    // The attribute stored in `meta`, if it holds one.
    static std::optional<KxEnumShowAttribute> FromMeta(const engine::FieldMeta& meta);
};

} // namespace Karvex::Corevane
