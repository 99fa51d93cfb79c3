/*
 * Turns the project settings JSON into a ProjectSettings value and makes it current. Parse starts
 * from the built-in defaults and replaces just the members the text contains, throwing AssetError
 * at the first problem. Layers are read before the ignored pairs, because pairs name layers and
 * are stored as indices. Apply reads the file, hands its text to Parse and falls back to the
 * defaults if either step raises an AssetError.
 */
#include "engine/assets/ProjectSettingsFile.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonDocument.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& problem) {
    throw AssetError(file + ": " + where + ": " + problem);
}

// Shortens the printed value to at most 60 characters: 61 become the first 57 plus three dots. The
// whole value is printed first, which relies on the nesting limit of JsonDocument::Parse to bound
// the recursion.
std::string Describe(const json& value) {
    std::string text = value.dump();
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

float ReadFinite(const json& value, const std::string& file, const std::string& where) {
    // The type test comes first because get<double>() on a string or list would throw the JSON
    // library's own exception, which Apply does not catch.
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        Fail(file, where, "expected a finite number, got " + Describe(value));
    return value.get<float>();
}

std::vector<std::string> ReadNames(const json& value, const std::string& file, const char* member,
                                   bool allowEmpty) {
    if (!value.is_array())
        Fail(file, member, "expected a list of names, got " + Describe(value));
    std::vector<std::string> names;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string where = std::string(member) + "[" + std::to_string(i) + "]";
        if (!value[i].is_string())
            Fail(file, where, "expected a name, got " + Describe(value[i]));
        std::string name = value[i].get<std::string>();
        if (name.empty() && !allowEmpty)
            Fail(file, where, "the name must not be empty");
        // Empty names are exempt, so several layer slots may stay unnamed. With A, an empty name
        // and A again, the error points at index 2.
        if (!name.empty() && std::find(names.begin(), names.end(), name) != names.end())
            Fail(file, where, "\"" + name + "\" is listed twice");
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace

ProjectSettings ProjectSettingsFile::Parse(const std::string& text, const std::string& file) {
    const json root = JsonDocument::Parse(text, file);
    if (!root.is_object())
        throw AssetError(file + ": expected an object of settings, got " + Describe(root));
    // Runs before any member is read, so a misspelled key is reported instead of quietly leaving
    // its default in force.
    for (const auto& item : root.items())
        if (item.key() != "layers" && item.key() != "tags" && item.key() != "ignoredLayerPairs" &&
            item.key() != "fixedDeltaTime" && item.key() != "gravity")
            Fail(file, item.key(), "unknown setting");

    ProjectSettings settings;
    if (auto it = root.find("layers"); it != root.end()) {
        std::vector<std::string> names = ReadNames(*it, file, "layers", true);
        if (names.size() > 32)
            Fail(file, "layers", "at most 32 layers, got " + std::to_string(names.size()));
        // Clears the built-in names first; otherwise a list of three names would leave the
        // defaults standing from index 3 on.
        settings.layers = {};
        std::copy(names.begin(), names.end(), settings.layers.begin());
    }
    // The list replaces the built-in tags as a whole, so an empty list leaves no tags.
    if (auto it = root.find("tags"); it != root.end())
        settings.tags = ReadNames(*it, file, "tags", false);
    if (auto it = root.find("ignoredLayerPairs"); it != root.end()) {
        if (!it->is_array())
            Fail(file, "ignoredLayerPairs", "expected a list of [layer, layer] pairs, got " + Describe(*it));
        for (size_t i = 0; i < it->size(); ++i) {
            const json& pair = (*it)[i];
            const std::string where = "ignoredLayerPairs[" + std::to_string(i) + "]";
            // The size is tested before the elements are touched, since indexing a const JSON
            // array past its end is undefined.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                Fail(file, where, "expected two layer names, got " + Describe(pair));
            int index[2] = {-1, -1};
            for (size_t k = 0; k < 2; ++k) {
                const std::string name = pair[k].get<std::string>();
                // Looks the name up in the layers now in force, which are the defaults if the text
                // gave none. With Default, Water, UI as layers, the pair Water, UI becomes (1, 2).
                // An empty name skips the search, as it would otherwise match an unnamed slot, and
                // is then refused as unknown.
                for (size_t l = 0; l < settings.layers.size() && !name.empty(); ++l)
                    if (settings.layers[l] == name)
                        index[k] = static_cast<int>(l);
                if (index[k] < 0)
                    Fail(file, where, "unknown layer \"" + name + "\"");
            }
            settings.ignoredLayerPairs.emplace_back(index[0], index[1]);
        }
    }
    if (auto it = root.find("fixedDeltaTime"); it != root.end()) {
        settings.fixedDeltaTime = ReadFinite(*it, file, "fixedDeltaTime");
        // Tests the value after narrowing to float, so a step such as 1e-60, which rounds to 0, is
        // refused too.
        if (settings.fixedDeltaTime <= 0.f)
            Fail(file, "fixedDeltaTime", "the fixed step must be above 0 s, got " + Describe(*it));
    }
    if (auto it = root.find("gravity"); it != root.end()) {
        if (!it->is_array() || it->size() != 3)
            Fail(file, "gravity", "expected [x, y, z], got " + Describe(*it));
        settings.gravity =
            Vector3(ReadFinite((*it)[0], file, "gravity[0]"), ReadFinite((*it)[1], file, "gravity[1]"),
                    ReadFinite((*it)[2], file, "gravity[2]"));
    }
    return settings;
}

bool ProjectSettingsFile::Apply(const std::filesystem::path& assetsRoot) {
    const std::filesystem::path path = assetsRoot / kFileName;
    try {
        // Binary mode hands the parser the bytes as stored, without newline translation.
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw AssetError(path.string() + ": the project settings could not be read");
        std::ostringstream text;
        text << in.rdbuf();
        // Parse finishes before anything is applied, so a file with a bad member never takes
        // effect in part.
        ProjectSettings::Apply(Parse(text.str(), path.string()));
        return true;
    } catch (const AssetError& e) {
        // Only AssetError leads to the fallback; any other exception passes on to the caller.
        Log::Error(std::string(e.what()) + " (using the built-in project settings)");
        ProjectSettings::Apply(ProjectSettings{});
        return false;
    }
}

} // namespace engine
