#pragma once

#include "engine/assets/FieldInfo.h"
#include "sdk/tooling/KxInspectorMeta.h"

#include <optional>

namespace Karvex::Corevane {

// Edits a (text) field with a tag picker.
class KxTagSelectorAttribute {
public:
    // Falls back to the default text drawer.
    bool UseDefaultTagFieldDrawer = false;

    // The attribute as field metadata.
    engine::FieldMeta ToMeta() const {
        return {{KxInspectorMeta::kTagSelector, "true"},
                {KxInspectorMeta::kTagSelectorDefaultDrawer,
                 KxInspectorMeta::BoolText(UseDefaultTagFieldDrawer)}};
    }
    operator engine::FieldMeta() const { return ToMeta(); }
    // The attribute stored in `meta`, if it holds one.
    static std::optional<KxTagSelectorAttribute> FromMeta(const engine::FieldMeta& meta) {
        if (!KxInspectorMeta::IsSet(meta, KxInspectorMeta::kTagSelector))
            return std::nullopt;
        return KxTagSelectorAttribute{
            KxInspectorMeta::IsSet(meta, KxInspectorMeta::kTagSelectorDefaultDrawer)};
    }
};

} // namespace Karvex::Corevane
