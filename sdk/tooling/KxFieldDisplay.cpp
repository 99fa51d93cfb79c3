/*
 * Works out how a field is shown from the show condition in its metadata. VisibilityOf writes the
 * source field's value as JSON and lets ConditionHolds compare it, or asks the caller's function
 * when the condition is a predicate. An empty optional means "cannot tell" throughout, and
 * VisibilityOf treats it like a condition that holds. Check needs no object: it compares the
 * metadata with the type's fields and returns texts for the mismatches.
 */
#include "sdk/tooling/KxFieldDisplay.h"

#include "engine/assets/JsonWriter.h"
#include "sdk/tooling/KxBoolShowAttribute.h"
#include "sdk/tooling/KxEnumShowAttribute.h"
#include "sdk/tooling/KxFieldDisplayMeta.h"
#include "sdk/tooling/KxFlagShowAttribute.h"
#include "sdk/tooling/KxPredicateShowAttribute.h"
#include "sdk/tooling/KxReadOnlyAttribute.h"
#include "sdk/tooling/KxTagSelectorAttribute.h"

#include <algorithm>

namespace Karvex::Corevane {

namespace {

// The integer of a flags value written as a number or as "A|B" names.
std::optional<long long> FlagsOf(const nlohmann::ordered_json& source, const engine::EnumInfo* info) {
    // A number is already the bit value, so `info` is needed only for names.
    if (source.is_number_integer())
        return source.get<long long>();
    if (!source.is_string() || !info)
        return std::nullopt;
    const std::string text = source.get<std::string>();
    long long bits = 0;
    size_t start = 0;
    // With "A|B" the pieces start at 0 and 2, and start becomes 4, past the size of 3. The `<=`
    // still looks up an empty piece after a trailing bar.
    while (start <= text.size()) {
        const size_t bar = std::min(text.find('|', start), text.size());
        const auto value = info->Find(std::string_view(text).substr(start, bar - start));
        // One unknown name makes the whole value unknown, since the remaining bits alone could
        // give a wrong answer.
        if (!value)
            return std::nullopt;
        bits |= *value;
        start = bar + 1;
    }
    return bits;
}

} // namespace

std::optional<bool> KxFieldDisplay::ConditionHolds(const engine::FieldMeta& meta,
                                                   const nlohmann::ordered_json& source,
                                                   const engine::EnumInfo* flagsEnum) {
    if (auto b = KxBoolShowAttribute::FromMeta(meta)) {
        if (!source.is_boolean())
            return std::nullopt;
        return source.get<bool>() == b->ShowWhenEqualToValue;
    }
    if (auto e = KxEnumShowAttribute::FromMeta(meta)) {
        // Numbers are compared as decimal text, which fits the names KxEnumShowAttribute keeps for
        // an unregistered enum: 2 matches "2".
        std::string text;
        if (source.is_string())
            text = source.get<std::string>();
        else if (source.is_number_integer())
            text = std::to_string(source.get<long long>());
        else
            return std::nullopt;
        const auto& values = e->ShowWhenEqualToValues;
        return std::find(values.begin(), values.end(), text) != values.end();
    }
    if (auto f = KxFlagShowAttribute::FromMeta(meta)) {
        const auto bits = FlagsOf(source, flagsEnum);
        if (!bits)
            return std::nullopt;
        return f->Matches(*bits);
    }
    // Also reached for a predicate or an unknown kind, so VisibilityOf handles predicates before
    // it calls this.
    return true;
}

KxFieldVisibility KxFieldDisplay::VisibilityOf(const engine::TypeInfo& type, const engine::FieldInfo& field,
                                               const void* object, const engine::TypeRegistry& registry,
                                               const Predicates& predicates,
                                               const engine::EnumInfo* flagsEnum) {
    using M = KxFieldDisplayMeta;
    // The result when no condition blocks the field; the read-only marker therefore still applies
    // when the condition holds.
    const KxFieldVisibility fallback =
        KxReadOnlyAttribute::In(field.meta) ? KxFieldVisibility::ReadOnly : KxFieldVisibility::Shown;
    const std::string kind = M::Get(field.meta, M::kShowIf);
    if (kind.empty())
        return fallback;

    std::optional<bool> holds;
    if (auto p = KxPredicateShowAttribute::FromMeta(field.meta)) {
        // Without a predicate function `holds` stays empty, and the field gets the fallback.
        if (predicates)
            holds = predicates(p->Predicate, object);
    } else if (const engine::FieldInfo* source = type.FindField(M::Get(field.meta, M::kShowIfField))) {
        engine::JsonWriter writer(registry);
        // `object` is an untyped pointer, so it must really be an instance of `type` for the
        // field's writer to read it correctly.
        holds = ConditionHolds(field.meta, source->write(object, writer), flagsEnum);
    }
    if (!holds || *holds)
        return fallback;
    // Reached only when the condition is known to fail. Even a field marked read-only is hidden
    // here unless the condition itself asks for read-only.
    return M::IsSet(field.meta, M::kShowIfReadOnly) ? KxFieldVisibility::ReadOnly : KxFieldVisibility::Hidden;
}

std::vector<std::string> KxFieldDisplay::Check(const engine::TypeInfo& type) {
    using M = KxFieldDisplayMeta;
    std::vector<std::string> problems;
    for (const auto& field : type.fields) {
        const std::string where = type.name + "." + field.name + ": ";
        const std::string kind = M::Get(field.meta, M::kShowIf);
        if (kind == "predicate") {
            // Only an empty name can be found here; whether a name is known is answered by the
            // caller's function in VisibilityOf.
            if (M::Get(field.meta, M::kShowIfPredicate).empty())
                problems.push_back(where + "show predicate has no name");
        } else if (kind == "bool" || kind == "enum" || kind == "flags") {
            const std::string sourceName = M::Get(field.meta, M::kShowIfField);
            const engine::FieldInfo* source = type.FindField(sourceName);
            // Flags conditions read an enum field as well, so only "bool" needs a different kind.
            const engine::FieldKind wanted =
                kind == "bool" ? engine::FieldKind::Bool : engine::FieldKind::Enum;
            if (!source)
                problems.push_back(where + "show condition reads missing field '" + sourceName + "'");
            else if (source->kind != wanted)
                problems.push_back(where + "show condition reads '" + sourceName + "', a " +
                                   source->typeName + " field, not " +
                                   (kind == "bool" ? "a bool" : "an enum"));
        } else if (!kind.empty()) {
            problems.push_back(where + "unknown show condition '" + kind + "'");
        }
        // Stands apart from the condition checks, so one field can yield two problems.
        if (KxTagSelectorAttribute::FromMeta(field.meta) && field.kind != engine::FieldKind::String)
            problems.push_back(where + "tag selector on a " + field.typeName + " field");
    }
    return problems;
}

} // namespace Karvex::Corevane
