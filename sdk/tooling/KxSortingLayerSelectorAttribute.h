#pragma once

#include "engine/assets/FieldInfo.h"
#include "sdk/tooling/KxFieldDisplayMeta.h"

namespace Karvex::Corevane {

// Edits a field with a sorting-layer picker.
class KxSortingLayerSelectorAttribute {
public:
    // The attribute as field metadata.
    engine::FieldMeta ToMeta() const { return {{KxFieldDisplayMeta::kSortingLayerSelector, "true"}}; }
    operator engine::FieldMeta() const { return ToMeta(); }
    // True when `meta` holds the attribute.
    static bool In(const engine::FieldMeta& meta) {
        return KxFieldDisplayMeta::IsSet(meta, KxFieldDisplayMeta::kSortingLayerSelector);
    }
};

} // namespace Karvex::Corevane
