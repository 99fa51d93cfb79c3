/*
 * Merges field metadata maps and reads single entries. A missing key reads as empty text, so IsSet
 * accepts nothing but the exact text "true".
 */
#include "sdk/tooling/KxInspectorMeta.h"

namespace Karvex::Corevane {

engine::FieldMeta KxInspectorMeta::Combine(const std::vector<engine::FieldMeta>& parts) {
    engine::FieldMeta out;
    // On a duplicate key the later part wins.
    for (const auto& part : parts)
        for (const auto& [key, value] : part)
            out[key] = value;
    return out;
}

std::string KxInspectorMeta::Get(const engine::FieldMeta& meta, const std::string& key) {
    auto it = meta.find(key);
    return it == meta.end() ? std::string() : it->second;
}

bool KxInspectorMeta::IsSet(const engine::FieldMeta& meta, const std::string& key) {
    return Get(meta, key) == "true";
}

} // namespace Karvex::Corevane
