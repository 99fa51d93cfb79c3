#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TypeRegistry;
class ReferenceTable;

// State of one read of JSON into registered types: the registry, where in the file we are (for
// error messages) and, inside scenes and templates, the table that collects object references
// until the whole document exists.
class JsonReader {
public:
    // `file` names the source in messages ("Scenes/Game.json"); `references` is null outside documents.
    JsonReader(const TypeRegistry& registry, std::string file, ReferenceTable* references = nullptr);

    // The registry that names types and enums.
    const TypeRegistry& registry() const { return registry_; }
    // The document's reference table, or null where object references are not allowed.
    ReferenceTable* references() const { return references_; }
    // The source named in messages.
    const std::string& file() const { return file_; }
    // When true, unknown record fields are skipped (the lenient JSON utility); otherwise an error.
    bool allowUnknownFields = false;
    // When true, floats may be "Infinity", "-Infinity" or "NaN" (set per field while it is read).
    bool acceptNonFinite = false;

    // Sets the object being read ("Canvas/Panel/Button"); empty outside documents.
    void SetObjectPath(std::string path) { objectPath_ = std::move(path); }
    // "file: object 'A/B': field 'x.y[2]'" for the value being read.
    std::string Location() const;
    // Throws AssetError: Location() followed by `problem`.
    [[noreturn]] void Fail(std::string_view problem) const;

    // Pushes a field name (or list index) onto the location while it lives.
    class Scope {
    public:
        Scope(JsonReader& reader, std::string segment);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonReader& reader_;
    };
    // Enters field `name`.
    Scope Enter(std::string_view name) { return Scope(*this, std::string(name)); }
    // Enters list element `index`.
    Scope EnterIndex(size_t index) { return Scope(*this, "[" + std::to_string(index) + "]"); }

    // A short text of `value` for messages (long values are cut).
    static std::string Describe(const nlohmann::json& value);

private:
    const TypeRegistry& registry_;
    std::string file_;
    ReferenceTable* references_;
    std::string objectPath_;
    std::vector<std::string> fieldPath_;
};

} // namespace engine
