#include "sdk/i18n/I18nCatalog.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <vector>

namespace Karvex::Corevane {

namespace {

bool IsLanguageCode(const std::string& code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

// Empty when "I18n/<code>" is a translation file inside the assets folder, else why not.
std::string TranslationFileProblem(const std::string& code, const std::vector<std::string>& extensions) {
    try {
        if (engine::AssetPaths::Find(engine::Resources::Root(), "I18n/" + code, extensions))
            return {};
        return "\"" + code + "\" has no translation file in I18n/";
    } catch (const engine::AssetError& e) {
        // A file linked from outside the folder: this language is lost, not the whole list.
        return "\"" + code + "\" has no usable translation file: " + e.what();
    }
}

// Keeps the entries that name a language with a translation file; each other one is an error
// naming it, so one bad entry does not cost the player every language.
void ReadLanguages(std::vector<std::string>& out, const nlohmann::json& value, engine::JsonReader& reader) {
    if (!value.is_array())
        reader.Fail("expected a list of language codes, got " + engine::JsonReader::Describe(value));
    out.clear();
    const std::vector<std::string> extensions(std::begin(engine::TextAsset::kExtensions),
                                              std::end(engine::TextAsset::kExtensions));
    for (size_t i = 0; i < value.size(); ++i) {
        auto scope = reader.EnterIndex(i);
        const auto& item = value[i];
        std::string problem;
        if (!item.is_string() || !IsLanguageCode(item.get<std::string>()))
            problem = engine::JsonReader::Describe(item) + " is not a language code (two capital letters)";
        else if (std::find(out.begin(), out.end(), item.get<std::string>()) != out.end())
            problem = "\"" + item.get<std::string>() + "\" is listed already";
        else
            problem = TranslationFileProblem(item.get<std::string>(), extensions);
        if (problem.empty())
            out.push_back(item.get<std::string>());
        else
            engine::Log::Error(engine::AssetPaths::Printable("Resources: " + reader.Location() + ": " +
                                                             problem + "; the entry is skipped"));
    }
}

} // namespace

void I18nCatalog::Register(engine::TypeRegistry& r) {
    r.Record<I18nCatalog>("I18nCatalog")
        .Field("languages", &I18nCatalog::languages)
        .Codec(ReadLanguages, nullptr);
}

} // namespace Karvex::Corevane
