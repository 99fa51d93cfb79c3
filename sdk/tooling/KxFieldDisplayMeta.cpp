/*
 * Merges and reads the text map that carries the attributes; Get gives the same result for an
 * absent key and an empty value.
 */
#include "sdk/tooling/KxFieldDisplayMeta.h"

namespace Karvex::Corevane {

engine::FieldMeta KxFieldDisplayMeta::Combine(const std::vector<engine::FieldMeta>& parts) {
    engine::FieldMeta out;
    for (const auto& part : parts)
        for (const auto& [key, value] : part)
            out[key] = value;
    return out;
}

std::string KxFieldDisplayMeta::Get(const engine::FieldMeta& meta, const std::string& key) {
    auto it = meta.find(key);
    return it == meta.end() ? std::string() : it->second;
}

bool KxFieldDisplayMeta::IsSet(const engine::FieldMeta& meta, const std::string& key) {
    // The match is exact, so "True" and "1" count as not set.
    return Get(meta, key) == "true";
}

} // namespace Karvex::Corevane
