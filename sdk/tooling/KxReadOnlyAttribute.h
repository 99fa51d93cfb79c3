#pragma once

#include "engine/assets/FieldInfo.h"
#include "sdk/tooling/KxFieldDisplayMeta.h"

namespace Karvex::Corevane {

// Shows a field read-only.
class KxReadOnlyAttribute {
public:
    // The attribute as field metadata.
    engine::FieldMeta ToMeta() const { return {{KxFieldDisplayMeta::kReadOnly, "true"}}; }
    operator engine::FieldMeta() const { return ToMeta(); }
    // True when `meta` holds the attribute.
    static bool In(const engine::FieldMeta& meta) {
        return KxFieldDisplayMeta::IsSet(meta, KxFieldDisplayMeta::kReadOnly);
    }
};

} // namespace Karvex::Corevane
