/*
 * Converts between enum values and their JSON names or numbers, using the registered EnumInfo as
 * the table. Names from a single string, a "|" list or a JSON list all pass through one lookup,
 * and flag values are combined with bitwise or.
 */
#include "engine/assets/codecs/EnumCodec.h"

#include <string_view>

namespace engine::detail {

int64_t ReadEnumValue(const EnumInfo& info, const nlohmann::json& value, JsonReader& reader) {
    auto byName = [&](std::string_view name) {
        // Trims spaces only, so "A | B" works but a tab stays part of the name and is looked up
        // with it.
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        auto v = info.Find(name);
        if (!v) {
            std::string names;
            for (const auto& entry : info.values)
                names += (names.empty() ? "" : ", ") + entry.first;
            reader.Fail("'" + std::string(name) + "' is not a value of " + info.name + " (" + names + ")");
        }
        return *v;
    };
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (!info.flags)
            return byName(text);
        int64_t bits = 0;
        size_t start = 0;
        while (true) {
            const size_t bar = text.find('|', start);
            // With A = 1 and B = 4, "A|B" gives 1 | 4 = 5. For the last piece `bar` is npos, and
            // substr cuts the oversized length at the end of the text.
            bits |= byName(std::string_view(text).substr(start, bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        return bits;
    }
    // An empty list yields 0, no flags set. Each element is one name and is not split at "|". For
    // an enum without flags a list falls through to the final failure.
    if (value.is_array() && info.flags) {
        int64_t bits = 0;
        for (size_t i = 0; i < value.size(); ++i) {
            auto scope = reader.EnterIndex(i);
            if (!value[i].is_string())
                reader.Fail("expected a value name of " + info.name + ", got " +
                            JsonReader::Describe(value[i]));
            bits |= byName(value[i].get_ref<const std::string&>());
        }
        return bits;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        if (!info.IsValid(v))
            reader.Fail(std::to_string(v) + " is not a value of " + info.name);
        return v;
    }
    reader.Fail("expected a value name or number of " + info.name + ", got " + JsonReader::Describe(value));
}

nlohmann::ordered_json WriteEnumValue(const EnumInfo* info, int64_t value) {
    // `info` is null when the enum is not registered; the number is then written instead of
    // failing.
    if (!info || !info->IsValid(value))
        return value;
    return info->NameOf(value);
}

} // namespace engine::detail
