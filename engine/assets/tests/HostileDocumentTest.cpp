/*
 * Feeds scenes, templates and data assets with extreme nesting, overflowing numbers, repeated keys
 * and broken text, and requires a refusal whose message says where the trouble is. Small
 * generators build the large texts, and LoadError writes each one to disk, loads it through the
 * matching loader and collects the logged errors. Two limits are exercised: how deep arrays and
 * objects may nest in the text, and how deep objects may have children. The second is also tried
 * on a value built in memory, which never passes through the parser.
 */
#include "AssetsFixture.h"

#include "engine/assets/JsonDocument.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/SceneDocument.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

using namespace assets_test;
using engine::LogLevel;
using engine::Resources;
using engine::SceneManager;

namespace {

// Nested(2) is [[1]].
std::string Nested(size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// `depth` objects, each the only child of the one before.
std::string NestedChildren(size_t depth) {
    // The innermost "{}" comes on top of the `depth` named objects, so NestedChildren(2) describes
    // three objects in a chain. Each step adds two levels of JSON, an object and its array.
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += R"({"name": "N", "children": [)";
    text += "{}";
    for (size_t i = 0; i < depth; ++i)
        text += "]}";
    return text;
}

class HostileDocumentTest : public AssetsFixture {
protected:
    // Loads `text` as the file the case names and returns the error logged (empty when it loaded).
    std::string LoadError(const std::string& kind, const std::string& text) {
        // Errors of the previous case must not count for this one.
        log().Clear();
        bool loaded = false;
        if (kind == "scene") {
            Write("Scenes/Hostile.json", text);
            loaded = SceneManager::LoadSceneNow("Hostile");
        } else if (kind == "template") {
            Write("Hostile.prefab.json", text);
            loaded = static_cast<bool>(Resources::Load<engine::Prefab>("Hostile"));
        } else {
            // Any kind other than "scene" and "template" is loaded as a data asset.
            Write("Hostile.asset.json", text);
            loaded = static_cast<bool>(Resources::LoadData<ConfigAsset>("Hostile"));
        }
        // All errors are joined, so the caller need not know which entry carries the details.
        // After a successful load the result stays empty, whatever was logged.
        std::string errors;
        for (const auto& entry : log().entries())
            if (!loaded && entry.level == LogLevel::Error)
                errors += entry.message + "\n";
        return errors;
    }
};

// An object of `count` keys "k0", "k1", ... followed by `last`.
std::string WideObject(size_t count, const std::string& last) {
    // Each generated member ends with a comma, so `last` must be a member and not empty.
    // WideObject(40, "\"k3\": 0") repeats a key 36 members after its first use.
    std::string text = "{";
    for (size_t i = 0; i < count; ++i)
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    return text + last + "}";
}

TEST_F(HostileDocumentTest, BadDocumentsAreRefusedNamingFileObjectAndField) {
    const std::string deepValue = Nested(100000);
    struct Case {
        const char* name;
        const char* kind;
        std::string text;
        std::string message;
    };
    // The template with kMaxObjectDepth children passes the text limit and fails on the object
    // limit: 100 steps of two levels, plus the outer object and the innermost one, make 202
    // levels, below 256. In the broken lists two values have been read, so the error is placed at
    // index 2. 1e999 is far beyond the largest double, about 1.8e308.
    const Case cases[] = {
        {"deep value in a scene field", "scene",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"speed": )" + deepValue +
             "}}]}]}",
         "Scenes/Hostile.json: object 'A': nested deeper than 256 arrays and objects"},
        {"deep value in a template field", "template",
         R"({"root": {"name": "A", "components": [{"type": "Probe", "fields": {"speed": )" + deepValue +
             "}}]}}",
         "Hostile.prefab.json: object 'A': nested deeper than 256"},
        {"deep value in a data asset", "data", R"({"interval": )" + deepValue + "}",
         "Hostile.asset.json: nested deeper than 256"},
        {"children nested 20000 deep", "scene", R"({"objects": [)" + NestedChildren(20000) + "]}",
         "Scenes/Hostile.json: object 'N/N/N"},
        {"children nested just past the object limit", "template",
         R"({"root": )" + NestedChildren(engine::SceneDocument::kMaxObjectDepth) + "}",
         "nested deeper than 100 levels of children"},
        {"number overflow in a scene", "scene",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"speed": 1e999}}]}]}]})",
         "Scenes/Hostile.json: object 'A/B': field 'components[0].Probe.speed': number overflow parsing "
         "'1e999'"},
        {"number overflow in a data asset", "data", R"({"sound": true, "interval": -1e999})",
         "Hostile.asset.json: field 'interval': number overflow"},
        {"number overflow in a list", "data", R"({"interval": [1, 2, 1e400]})",
         "Hostile.asset.json: field 'interval[2]': number overflow"},
        {"duplicate component field", "template",
         R"({"root": {"name": "A", "components": [{"type": "Probe", "fields": {"speed": 1, "speed": 2}}]}})",
         "Hostile.prefab.json: object 'A': field 'components[0].Probe.speed': the key \"speed\" appears "
         "twice"},
        {"duplicate object member", "scene",
         R"({"objects": [{"name": "A", "active": true, "active": false}]})",
         "object 'A': field 'active': the key \"active\" appears twice"},
        {"duplicate data asset field", "data", R"({"interval": 1, "interval": 2})",
         "Hostile.asset.json: field 'interval': the key \"interval\" appears twice"},
        {"duplicate key far into a large object", "data", WideObject(40, R"("k3": 0)"),
         "Hostile.asset.json: field 'k3': the key \"k3\" appears twice"},
        {"broken text inside a component field", "scene",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"speed": tru}}]}]}]})",
         "Scenes/Hostile.json: not valid JSON near object 'A/B', field 'components[0].Probe.speed' (parse "
         "error at "
         "line 1"},
        {"text cut short in a template", "template",
         R"({"root": {"name": "A", "transform": {"position": [1, 2)",
         "Hostile.prefab.json: not valid JSON near object 'A', field 'transform.position[2]'"},
        {"broken text in a data asset list", "data", R"({"interval": [1, 2,]})",
         "Hostile.asset.json: not valid JSON near field 'interval[2]'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = LoadError(c.kind, c.text);
        // An empty result, meaning that the document loaded, fails here too.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The texts run to 200000 characters and more, and the path of the deepest child would
        // have 20000 names, so a message quoting either in full would break this bound.
        EXPECT_LT(error.size(), 3000u) << "messages stay short";
    }
}

TEST_F(HostileDocumentTest, ObjectsNestedUpToTheLimitBuild) {
    // One step fewer than the limit, plus the innermost object, gives exactly kMaxObjectDepth
    // objects. The refused case above has one more.
    Write("Deep.prefab.json",
          R"({"root": )" + NestedChildren(engine::SceneDocument::kMaxObjectDepth - 1) + "}");
    EXPECT_TRUE(Resources::Load<engine::Prefab>("Deep"));
}

TEST_F(HostileDocumentTest, BuilderRefusesDeepChildrenItWasHandedDirectly) {
    // A document made in code never went through the parser's nesting check.
    // Built in place: copying a value this deep would itself overflow the stack.
    nlohmann::json objects = nlohmann::json::array({nlohmann::json::object()});
    // Points at the innermost object. Each pass gives it one child and moves there, so the value
    // grows in a loop without recursion.
    nlohmann::json* at = &objects[0];
    for (int i = 0; i < 20000; ++i) {
        (*at)["children"] = nlohmann::json::array({nlohmann::json::object()});
        at = &(*at)["children"][0];
    }
    // Compared again at the end: a refused build must not leave objects behind in the holder.
    const size_t before = SceneManager::TemplateHolder().objectCount();
    try {
        engine::SceneDocument::Build(objects, SceneManager::TemplateHolder(), "made.json",
                                     engine::TypeRegistry::Instance());
        // Reached only if Build returns instead of throwing.
        ADD_FAILURE() << "built";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 100 levels"), std::string::npos);
    }
    EXPECT_EQ(SceneManager::TemplateHolder().objectCount(), before);
}

TEST(JsonDescribe, DescribesDeepAndLongValuesShortly) {
    // Parsed with the library directly, since JsonDocument refuses such depth.
    const auto deep = nlohmann::json::parse(Nested(100000));
    // 57 brackets and the three dots make 60 characters, the same length the long string is cut to
    // below. The short value comes back whole, without spaces.
    EXPECT_EQ(engine::JsonReader::Describe(deep), std::string(57, '[') + "...");
    EXPECT_EQ(engine::JsonReader::Describe(nlohmann::json(std::string(100000, 'x'))).size(), 60u);
    EXPECT_EQ(engine::JsonReader::Describe(nlohmann::json::parse(R"({"a": [1, 2], "b": "c"})")),
              R"({"a":[1,2],"b":"c"})");
}

} // namespace
