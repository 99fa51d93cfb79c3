#pragma once

#include "engine/assets/EnumInfo.h"
#include "engine/assets/TypeInfo.h"
#include "engine/assets/TypeRegistry.h"
#include "sdk/tooling/KxFieldVisibility.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Karvex::Corevane {

// Reads the SDK's inspector attributes back from the registry: how a field of an object is
// shown, and what is wrong with a type's attributes (for a content checker).
class KxFieldDisplay {
public:
    // Answers a named predicate for an object; nullopt when the name is unknown.
    using Predicates = std::function<std::optional<bool>(std::string_view name, const void* object)>;

    // How `field` of `object` (an instance of `type`) is shown. A condition that cannot be
    // evaluated (missing source field, unknown predicate, flag names without `flagsEnum`) shows
    // the field, so nothing is hidden by mistake.
    static KxFieldVisibility VisibilityOf(const engine::TypeInfo& type, const engine::FieldInfo& field,
                                          const void* object, const engine::TypeRegistry& registry,
                                          const Predicates& predicates = {},
                                          const engine::EnumInfo* flagsEnum = nullptr);
    // Whether the show condition in `meta` holds for the source field's JSON value; nullopt when
    // it cannot be told. True when `meta` has no condition.
    static std::optional<bool> ConditionHolds(const engine::FieldMeta& meta,
                                              const nlohmann::ordered_json& source,
                                              const engine::EnumInfo* flagsEnum = nullptr);
    // One line per attribute of `type` that cannot work: a source field that is missing or of
    // the wrong kind, an empty predicate, a tag selector on a field that is no text.
    static std::vector<std::string> Check(const engine::TypeInfo& type);
};

} // namespace Karvex::Corevane
