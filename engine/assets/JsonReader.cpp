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

JsonReader::Scope::~Scope() {
    reader_.fieldPath_.pop_back();
}

std::string JsonReader::Describe(const nlohmann::json& value) {
    std::string text = value.dump();
    if (text.size() > 60)
        text = text.substr(0, 57) + "...";
    return text;
}

} // namespace engine
