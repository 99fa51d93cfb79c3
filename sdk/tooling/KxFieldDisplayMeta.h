#pragma once

#include "engine/assets/FieldInfo.h"

#include <string>
#include <vector>

namespace Karvex::Corevane {

// Keys the SDK's inspector attributes use in a field's engine::FieldMeta, and helpers to write
// and read them. One show condition per field; read-only, tag and sorting-layer markers combine.
class KxFieldDisplayMeta {
public:
    // Kind of show condition: "bool", "enum", "flags" or "predicate".
    static constexpr const char* kShowIf = "showIf";
    // The field the condition reads.
    static constexpr const char* kShowIfField = "showIf.field";
    // Bool condition: "true" or "false".
    static constexpr const char* kShowIfValue = "showIf.value";
    // Enum and flags conditions: a JSON array (texts for enums, integers for flags).
    static constexpr const char* kShowIfValues = "showIf.values";
    // Predicate condition: the predicate's name.
    static constexpr const char* kShowIfPredicate = "showIf.predicate";
    // "true": a failed condition shows the field read-only instead of hiding it.
    static constexpr const char* kShowIfReadOnly = "showIf.readOnly";
    // "true": the field is always read-only.
    static constexpr const char* kReadOnly = "readOnly";
    // "true": edit the field with a sorting-layer picker.
    static constexpr const char* kSortingLayerSelector = "sortingLayerSelector";
    // "true": edit the field with a tag picker.
    static constexpr const char* kTagSelector = "tagSelector";
    // "true": the tag picker falls back to the default drawer.
    static constexpr const char* kTagSelectorDefaultDrawer = "tagSelector.useDefaultDrawer";

    // All entries of `parts` in one map (a later part wins on a shared key).
    static engine::FieldMeta Combine(const std::vector<engine::FieldMeta>& parts);
    // The value of `key`, or "" when absent.
    static std::string Get(const engine::FieldMeta& meta, const std::string& key);
    // True when `key` holds "true".
    static bool IsSet(const engine::FieldMeta& meta, const std::string& key);
    // "true" or "false".
    static std::string BoolText(bool value) { return value ? "true" : "false"; }
};

} // namespace Karvex::Corevane
