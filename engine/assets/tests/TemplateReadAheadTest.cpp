/*
 * Checks that prefab templates and scenes read ahead of use give the same documents, objects and
 * error texts as a plain parse or load. The first two tests drive TemplateReadAhead directly: they
 * write files, request the names found in a document, wait, then take each result against the
 * file's present bytes. The other two go through Resources and SceneManager, where the outcome
 * shows in the loaded objects and in the log. The log is shared by all steps of a test, so it is
 * cleared before each load whose messages are compared.
 */
#include "AssetsFixture.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateReadAhead.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace assets_test {
namespace {

using engine::AssetError;
using engine::JsonDocument;
using engine::TemplateReadAhead;
using nlohmann::json;

// A component naming templates, as a level's map list does.
class Spawner : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Prefab>> templates;
};

class TemplateReadAheadTest : public AssetsFixture {
protected:
    // Documents below name the type "Spawner" and its "templates" key, so both must be registered
    // under exactly these names before a prefab or scene loads.
    TemplateReadAheadTest() {
        engine::TypeRegistry::Instance().Component<Spawner>("Spawner").Field("templates",
                                                                             &Spawner::templates);
    }
    // The same canonical root goes to RequestNamedIn and, through File, to Take, so both sides
    // spell a template's path alike.
    std::filesystem::path Root() const { return engine::AssetPaths::Canonical(engine::Resources::Root()); }
    std::filesystem::path File(const std::string& path) const { return Root() / (path + ".prefab.json"); }
    static std::string Read(const std::filesystem::path& file) {
        // Binary mode keeps line endings as they are on disk. A file that cannot be opened gives
        // an empty string.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // What the read-ahead hands over for `path`, read from disk now as the loader does.
    std::optional<json> Take(TemplateReadAhead& ahead, const std::string& path) {
        return ahead.Take(path, File(path), Read(File(path)), path + ".prefab.json");
    }
};

// Maps/Deep is named only inside Maps/Nested, not in the requested document, so taking it shows
// that names found in a template read ahead are followed as well.
TEST_F(TemplateReadAheadTest, HandsOverWhatAParseOnTheSpotGives) {
    Write("Maps/Good.prefab.json", R"({"root": {"name": "Good", "children": [{"name": "Inner"}]}})");
    Write(
        "Maps/Nested.prefab.json",
        R"({"root": {"name": "N", "components": [{"type": "Spawner", "fields": {"templates": ["Maps/Deep"]}}]}})");
    Write("Maps/Deep.prefab.json", R"({"root": {"name": "Deep"}})");
    // Repeats a key within one object, while Cut below stops in the middle of a value. The test
    // does not spell out the outcome for either, only that both ways of parsing agree on it.
    Write("Maps/Broken.prefab.json", R"({"root": {"name": "B", "name": "again"}})");
    Write("Maps/Cut.prefab.json", R"({"root": {"name": )");
    TemplateReadAhead ahead({".prefab.json"}, 2);
    // Maps/Good is named twice, as an object's name and as a template, yet may be handed over only
    // once. The test writes no file for Maps/Missing or Canvas/Panel.
    ahead.RequestNamedIn(json::parse(R"({"objects": [{"name": "Maps/Good", "components": [
        {"type": "Spawner", "fields": {"templates": ["Maps/Good", "Maps/Nested", "Maps/Broken", "Maps/Cut",
                                                     "Maps/Missing", "Canvas/Panel"]}}]}]})"),
                         Root());
    ahead.Wait();
    for (const char* path : {"Maps/Good", "Maps/Nested", "Maps/Deep", "Maps/Broken", "Maps/Cut"}) {
        SCOPED_TRACE(path);
        const std::string bytes = Read(File(path));
        // Stays empty when the parse succeeds, so it also tells the checks below which outcome to
        // expect.
        std::string expectedError;
        json expected;
        try {
            expected =
                JsonDocument::Parse(bytes, std::string(path) + ".prefab.json", JsonDocument::Shape::Objects);
        } catch (const AssetError& e) {
            expectedError = e.what();
        }
        // Take reports a failed parse by throwing. A throw where the direct parse succeeded fails
        // against the empty expectedError, and a document where it failed trips the EXPECT_TRUE.
        try {
            const std::optional<json> got = Take(ahead, path);
            ASSERT_TRUE(got.has_value()) << "read ahead";
            EXPECT_TRUE(expectedError.empty());
            EXPECT_EQ(*got, expected);
        } catch (const AssetError& e) {
            EXPECT_EQ(e.what(), expectedError);
        }
        // Holds after a failure too: the error is thrown by the first Take, and the second one
        // gives nothing instead of throwing again.
        EXPECT_FALSE(Take(ahead, path)) << "handed over once";
    }
    // Names without a file and a name that was never requested have nothing to hand over.
    for (const char* path : {"Maps/Missing", "Canvas/Panel", "Elsewhere"})
        EXPECT_FALSE(ahead.Take(path, File(path), "", std::string(path) + ".prefab.json")) << path;
}

TEST_F(TemplateReadAheadTest, ATemplateChangedSinceItWasReadIsParsedAgain) {
    Write("Maps/Good.prefab.json", R"({"root": {"name": "Old"}})");
    TemplateReadAhead ahead({".prefab.json"}, 2);
    ahead.RequestNamedIn(json::array({"Maps/Good"}), Root());
    ahead.Wait();
    // Old and New have the same length, so the change cannot be noticed from the file size alone.
    Write("Maps/Good.prefab.json", R"({"root": {"name": "New"}})");
    EXPECT_FALSE(Take(ahead, "Maps/Good"));
}

// Loading a scene reads its templates ahead; what the scene gets, and what is reported, is what
// loading each template alone gives.
TEST_F(TemplateReadAheadTest, SceneTemplatesLoadAsTheyDoAlone) {
    struct Case {
        const char* path;
        const char* document;
    };
    // Covers a plain template, one that names another, one that names itself, one with an
    // unregistered component type and one cut short.
    const std::vector<Case> cases = {
        {"Maps/One", R"({"root": {"name": "One", "children": [{"name": "Start"}]}})"},
        {"Maps/Outer", R"({"root": {"name": "Outer", "components": [{"type": "Spawner",
            "fields": {"templates": ["Maps/Inner"]}}]}})"},
        {"Maps/Self", R"({"root": {"name": "S", "components": [{"type": "Spawner",
            "fields": {"templates": ["Maps/Self"]}}]}})"},
        {"Maps/Bad", R"({"root": {"name": "Bad", "components": [{"type": "Nothing"}]}})"},
        {"Maps/Cut", R"({"root": {)"},
    };
    // Must exist before the loop, because loading Maps/Outer alone already needs it.
    Write("Maps/Inner.prefab.json", R"({"root": {"name": "Inner"}})");
    // One list per case: "built <root name>" first if the template loaded, then the messages
    // logged meanwhile. Maps/One thus starts with "built One", while a failed load starts with its
    // first log message.
    std::vector<std::vector<std::string>> alone;
    for (const Case& c : cases) {
        Write(std::string(c.path) + ".prefab.json", c.document);
        log().Clear();
        auto prefab = engine::Resources::Load<engine::Prefab>(c.path);
        std::vector<std::string> seen;
        if (prefab)
            seen.push_back("built " + prefab->root()->name());
        for (const auto& e : log().entries())
            seen.push_back(e.message);
        alone.push_back(seen);
    }
    // A fresh store, as at start-up: a file that failed is reported once per store.
    engine::AssetStore::Current()->Clear();

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const std::string scene = "Level" + std::to_string(i);
        // Each case gets its own scene, Level0, Level1 and so on, whose single object names just
        // that template.
        Write("Scenes/" + scene + ".json",
              R"({"objects": [{"name": "Level", "components": [{"type": "Spawner",
            "fields": {"templates": [")" +
                  std::string(cases[i].path) + R"("]}}]}]})");
        log().Clear();
        if (engine::SceneManager::LoadSceneNow(scene)) {
            auto* spawner =
                engine::SceneManager::GetActiveScene().GetRootGameObjects().at(0)->GetComponent<Spawner>();
            // A fatal check, since the next line indexes the first template.
            ASSERT_EQ(spawner->templates.size(), 1u);
            EXPECT_EQ("built " + spawner->templates[0]->root()->name(), alone[i].at(0));
        } else {
            // A scene may fail only if its template failed alone as well; rfind with position 0
            // tests whether the text starts with "built ".
            EXPECT_NE(alone[i].at(0).rfind("built ", 0), 0u) << "loads alone";
        }
        // The scene names the failed template in its own error, which holds the store's reason.
        const std::string prefix = "Resources: ";
        for (const std::string& message : alone[i])
            if (message.rfind("built ", 0) != 0) {
                // The scene's error carries the reason without the store's own prefix, so
                // "Resources: x" is looked up as "x".
                const std::string reason =
                    message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
                EXPECT_TRUE(log().Contains(engine::LogLevel::Error, reason))
                    << reason << "\n"
                    << log().entries().back().message;
            }
    }
}

// A scene read ahead at start-up loads as one parsed on the spot: same objects, same errors, and a
// scene changed since it was read is parsed again.
TEST_F(TemplateReadAheadTest, ASceneReadAheadLoadsAsOneParsedOnTheSpot) {
    Write("Maps/One.prefab.json", R"({"root": {"name": "One"}})");
    Write("Scenes/Level.json", R"({"objects": [{"name": "Level", "components": [{"type": "Spawner",
        "fields": {"templates": ["Maps/One"]}}]}]})");
    Write("Scenes/Cut.json", R"({"objects": [{"name": )");
    Write("Scenes/Changed.json", R"({"objects": [{"name": "Before"}]})");
    for (const char* scene : {"Level", "Cut", "Changed"})
        engine::Resources::ReadAheadScene(scene);
    // Asking for a scene that does not exist must not fail here; the error is expected only when
    // it is loaded at the end.
    engine::Resources::ReadAheadScene("Missing");

    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Level"));
    auto* spawner =
        engine::SceneManager::GetActiveScene().GetRootGameObjects().at(0)->GetComponent<Spawner>();
    ASSERT_EQ(spawner->templates.size(), 1u);
    EXPECT_EQ(spawner->templates[0]->root()->name(), "One");

    log().Clear();
    EXPECT_FALSE(engine::SceneManager::LoadSceneNow("Cut"));
    std::string expected;
    try {
        // Same text and same name as the file written above, so the message can be compared word
        // for word.
        JsonDocument::Parse(R"({"objects": [{"name": )", "Scenes/Cut.json", JsonDocument::Shape::Objects);
    } catch (const AssetError& e) {
        expected = e.what();
    }
    // With an empty text the next check would look for no more than the bare prefix.
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "SceneManager: " + expected));

    // Written after the read-ahead was requested, so getting "Before" would mean that a stale
    // document was used.
    Write("Scenes/Changed.json", R"({"objects": [{"name": "After"}]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Changed"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().GetRootGameObjects().at(0)->name(), "After");

    log().Clear();
    EXPECT_FALSE(engine::SceneManager::LoadSceneNow("Missing"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no scene 'Missing'"));
}

} // namespace
} // namespace assets_test
