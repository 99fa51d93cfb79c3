/*
 * Tracks where a JSON read currently is and turns that position into error text. Entering a field
 * or list element creates a Scope that pushes a segment onto the reader's path, and its destructor
 * pops it again. Fail joins the file, object and field path with the problem and throws, while
 * Describe supplies a bounded excerpt of the offending value.
 */
#include "engine/assets/JsonReader.h"

#include "engine/assets/AssetError.h"

namespace engine {

JsonReader::JsonReader(const TypeRegistry& registry, std::string file, ReferenceTable* references)
    : registry_(registry), file_(std::move(file)), references_(references) {}

std::string JsonReader::Location() const {
    std::string out = file_;
    if (!objectPath_.empty())
        out += ": object '" + objectPath_ + "'";
    if (!fieldPath_.empty()) {
        out += ": field '";
        for (size_t i = 0; i < fieldPath_.size(); ++i) {
            // A list index attaches without a dot, so the segments items, [2], x come out as
            // items[2].x.
            if (i > 0 && fieldPath_[i][0] != '[')
                out += '.';
            out += fieldPath_[i];
        }
        out += "'";
    }
    return out;
}

void JsonReader::Fail(std::string_view problem) const {
    throw AssetError(Location() + ": " + std::string(problem));
}

JsonReader::Scope::Scope(JsonReader& reader, std::string segment) : reader_(reader) {
    reader_.fieldPath_.push_back(std::move(segment));
}

// Pops whatever segment is last, so scopes must end in the reverse order of their creation. Fail
// has already built its message when unwinding gets here.
JsonReader::Scope::~Scope() {
    reader_.fieldPath_.pop_back();
}

namespace {

// Writes `value` into `out` until it holds more than `limit` characters. Each level writes at least
// one character, so the recursion never goes deeper than `limit`, however deep the value.
void DescribeInto(const nlohmann::json& value, std::string& out, size_t limit) {
    if (out.size() > limit)
        return;
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        out += nlohmann::json(s.substr(0, limit + 1)).dump();
        return;
    }
    if (!value.is_structured()) {
        out += value.dump();
        return;
    }
    const bool object = value.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
        if (!first)
            out += ',';
        first = false;
        if (object)
            out += nlohmann::json(it.key().substr(0, limit + 1)).dump() + ':';
        DescribeInto(*it, out, limit);
    }
    // Added even if the loop stopped early; the text is then over the limit and Describe cuts this
    // bracket off.
    out += object ? '}' : ']';
}

} // namespace

std::string JsonReader::Describe(const nlohmann::json& value) {
    std::string text;
    DescribeInto(value, text, 60);
    // A text of 61 characters becomes its first 57 plus three dots, so the result never exceeds
    // 60.
    if (text.size() > 60)
        text = text.substr(0, 57) + "...";
    return text;
}

} // namespace engine
