#pragma once

#include "engine/assets/FieldInfo.h"
#include "sdk/tooling/KxFieldDisplayMeta.h"

#include <optional>

namespace Karvex::Corevane {

// Edits a (text) field with a tag picker.
class KxTagSelectorAttribute {
public:
    // Falls back to the default text drawer.
    bool UseDefaultTagFieldDrawer = false;

    // The attribute as field metadata.
    engine::FieldMeta ToMeta() const {
        return {{KxFieldDisplayMeta::kTagSelector, "true"},
                {KxFieldDisplayMeta::kTagSelectorDefaultDrawer,
                 KxFieldDisplayMeta::BoolText(UseDefaultTagFieldDrawer)}};
    }
    operator engine::FieldMeta() const { return ToMeta(); }
    // The attribute stored in `meta`, if it holds one.
    static std::optional<KxTagSelectorAttribute> FromMeta(const engine::FieldMeta& meta) {
        if (!KxFieldDisplayMeta::IsSet(meta, KxFieldDisplayMeta::kTagSelector))
            return std::nullopt;
        return KxTagSelectorAttribute{
            KxFieldDisplayMeta::IsSet(meta, KxFieldDisplayMeta::kTagSelectorDefaultDrawer)};
    }
};

} // namespace Karvex::Corevane
