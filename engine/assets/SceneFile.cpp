/*
 * Loads a scene by name into an existing Scene and reports the outcome as a bool, for use as the
 * scene loader. It finds and reads the file, takes a document parsed ahead of time if the store
 * has one for these bytes or else parses it here, checks its outer shape and lets SceneDocument
 * build the objects. Failures are thrown inside the function and end in one log line.
 */
#include "engine/assets/SceneFile.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneDocument.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace engine {

bool SceneFile::LoadInto(const std::string& name, Scene& into) {
    const std::string display = "Scenes/" + name + ".json";
    try {
        // A name such as "UI/Menu" is refused before any file lookup.
        if (name.find('/') != std::string::npos)
            throw AssetError("refused scene name '" + name + "': scenes are named without folders");
        const auto root = Resources::Root();
        auto file = AssetPaths::Find(root, "Scenes/" + name, {".json"});
        if (!file)
            throw AssetError("no scene '" + name + "' (looked for " + display + " in " + root.string() + ")");
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A failed open has already set the fail state on the stream, so this test catches it too.
        // An empty file passes and is left to the parser, as inserting no characters marks only
        // the string stream.
        if (!in)
            throw AssetError(display + ": cannot be read");
        const std::string bytes = text.str();
        AssetStore* store = AssetStore::Current();
        // The file is read even when the scene was read ahead, because its current bytes are
        // handed over for the store to match. Without a store this is empty and the text is parsed
        // below.
        std::optional<nlohmann::json> ahead =
            store ? store->TakeReadAheadScene(name, *file, bytes, display) : std::nullopt;
        const bool readAhead = ahead.has_value();
        nlohmann::json document =
            readAhead ? std::move(*ahead) : JsonDocument::Parse(bytes, display, JsonDocument::Shape::Objects);
        // With "objects" present, a size of 1 means that there is no other member beside it.
        if (!document.is_object() || !document.contains("objects") || document.size() != 1)
            throw AssetError(display + ": a scene is {\"objects\": [...]}, got " +
                             JsonReader::Describe(document));
        // The templates the scene names are parsed on worker threads while its objects are built
        // (a scene read ahead queued them already).
        if (store && !readAhead)
            store->ReadAheadTemplatesNamedIn(document);
        SceneDocument::Build(document["objects"], into, display, TypeRegistry::Instance());
        return true;
    } catch (const std::exception& e) {
        Log::Error("SceneManager: " + AssetPaths::Printable(e.what()));
        return false;
    }
}

} // namespace engine
