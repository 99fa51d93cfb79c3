/*
 * Writes project settings files and checks their effect on layer names, tags, ignored layer pairs,
 * the fixed time step and gravity. Applying a file changes global state in ProjectSettings and
 * Time, and templates loaded afterwards have their tag and layer names checked against it, so the
 * order of applying and loading matters. A file that is refused must bring back the built-in
 * settings rather than leave the previous ones in force.
 */
#include "AssetsFixture.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/ProjectSettingsFile.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace assets_test;
using engine::LogLevel;
using engine::ProjectSettings;
using engine::ProjectSettingsFile;
using engine::Resources;

namespace {

// A layer's number is its place in the list, and empty names hold places open: "Water" is 4,
// "Ground" 8 and "Cop" 9. The step and gravity differ from the built-in 0.02 and -9.81, so a test
// can tell which settings are in force.
const char* kSettings = R"({
    "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Ground", "Cop"],
    "tags": ["Untagged", "Obstacle", "FinishLine"],
    "ignoredLayerPairs": [["Ground", "Cop"], ["Water", "Water"]],
    "fixedDeltaTime": 0.01,
    "gravity": [0, -20, 0.5]
})";

class ProjectSettingsTest : public AssetsFixture {
protected:
    bool ApplyFile(const std::string& text) {
        Write(ProjectSettingsFile::kFileName, text);
        return ProjectSettingsFile::Apply(assetsRoot());
    }
    // Loads a template "Thing" whose child "Crate/Lid" carries `members` (JSON members); null on failure.
    std::shared_ptr<engine::Prefab> LoadRoot(const std::string& members) {
        // The earlier template is given up before the same name is loaded again with new text.
        // After a failed load `last_` is null and there is nothing to unload.
        if (last_)
            Resources::Unload(last_);
        last_.reset();
        // `members` follows a comma, so it must not be empty. It is put on the child rather than
        // the root, so that errors have to give the path 'Crate/Lid'.
        Write("Thing.prefab.json",
              R"({"root": {"name": "Crate", "children": [{"name": "Lid", )" + members + "}]}}");
        last_ = Resources::Load<engine::Prefab>("Thing");
        return last_;
    }
    std::shared_ptr<engine::Prefab> last_;
};

TEST_F(ProjectSettingsTest, AppliedFileSetsLayerNamesTagsMatrixStepAndGravity) {
    ASSERT_TRUE(ApplyFile(kSettings));
    const ProjectSettings& s = ProjectSettings::Current();
    EXPECT_EQ(ProjectSettings::LayerIndex("Ground"), 8);
    EXPECT_EQ(ProjectSettings::LayerIndex("Cop"), 9);
    // A place left open keeps its empty name and is not closed up, which would shift the later
    // layers.
    EXPECT_EQ(s.layers[3], "");
    EXPECT_TRUE(ProjectSettings::TagsChecked());
    EXPECT_TRUE(ProjectSettings::IsKnownTag("Obstacle"));
    EXPECT_TRUE(ProjectSettings::IsKnownTag("MainCamera")); // built in, though the file omits it
    EXPECT_FALSE(ProjectSettings::IsKnownTag("Manager"));
    // Pairs are stored as layer numbers in the order of the file. A layer may be paired with
    // itself, as Water is in {4, 4}.
    EXPECT_EQ(s.ignoredLayerPairs, (std::vector<std::pair<int, int>>{{8, 9}, {4, 4}}));
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.01f);
    EXPECT_EQ(s.gravity, engine::Vector3(0.f, -20.f, 0.5f));
}

TEST_F(ProjectSettingsTest, DocumentsUseKnownNamesAndAreRefusedOnUnknownOnes) {
    // Must come before the load, as "Ground" and "Obstacle" are looked up in the settings in force
    // at that time.
    ASSERT_TRUE(ApplyFile(kSettings));
    auto prefab = LoadRoot(R"("tag": "Obstacle", "layer": "Ground")");
    ASSERT_TRUE(prefab);
    engine::Transform* lid = prefab->root()->transform().Find("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->gameObject().tag(), "Obstacle");
    EXPECT_EQ(lid->gameObject().layer(), 8);
    // Drops the test's own reference, as LoadRoot unloads this template on its next call.
    prefab.reset();

    struct Case {
        const char* members;
        const char* message;
    };
    // The empty layer name is refused even though the settings contain open places with that very
    // name; it must not be taken for layer 3.
    const Case cases[] = {
        {R"("tag": "Manager")", "Thing.prefab.json: object 'Crate/Lid': field 'tag': unknown tag \"Manager\" "
                                "(not in the project settings)"},
        {R"("layer": "Lava")", "Thing.prefab.json: object 'Crate/Lid': field 'layer': unknown layer \"Lava\" "
                               "(not in the project settings)"},
        {R"("layer": "")", "field 'layer': unknown layer \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        log().Clear();
        EXPECT_FALSE(LoadRoot(c.members));
        EXPECT_TRUE(log().Contains(LogLevel::Error, c.message))
            << (log().entries().empty() ? "no log" : log().entries().back().message);
    }
}

TEST_F(ProjectSettingsTest, WithoutATagListEveryTagIsAcceptedAndLayerNamesAreTheBuiltInOnes) {
    // Puts the built-in settings in force. "Water" is among their layer names, while "Ground"
    // comes only from kSettings.
    ProjectSettings::Reset();
    EXPECT_FALSE(ProjectSettings::TagsChecked());
    EXPECT_TRUE(LoadRoot(R"("tag": "Manager", "layer": "Water")"));
    EXPECT_FALSE(LoadRoot(R"("layer": "Ground")"));
}

TEST_F(ProjectSettingsTest, MalformedFileIsReportedAndTheDefaultsKept) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The cases fail at different stages: the text, the type of the root, an unknown key ("layer"
    // for "layers"), then the contents of single settings. List errors carry the index of the bad
    // entry. A fixed step of 0 is the boundary, as the step must be above it.
    const Case cases[] = {
        {"{\"layers\": [", "ProjectSettings.asset.json: not valid JSON"},
        {"[]", "expected an object of settings"},
        {R"({"layer": []})", "ProjectSettings.asset.json: layer: unknown setting"},
        {R"({"layers": ["Default", 3]})", "layers[1]: expected a name, got 3"},
        {R"({"layers": ["Default", "Default"]})", "layers[1]: \"Default\" is listed twice"},
        {R"({"tags": ["Player", ""]})", "tags[1]: the name must not be empty"},
        {R"({"ignoredLayerPairs": [["Default", "Lava"]]})", "ignoredLayerPairs[0]: unknown layer \"Lava\""},
        {R"({"ignoredLayerPairs": [["Default"]]})", "ignoredLayerPairs[0]: expected two layer names"},
        {R"({"fixedDeltaTime": 0})", "fixedDeltaTime: the fixed step must be above 0 s"},
        {R"({"fixedDeltaTime": "fast"})", "fixedDeltaTime: expected a finite number"},
        {R"({"gravity": [0, -9.81]})", "gravity: expected [x, y, z]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(ApplyFile(kSettings)); // something other than the defaults in force
        log().Clear();
        EXPECT_FALSE(ApplyFile(c.text));
        EXPECT_TRUE(log().Contains(LogLevel::Error, c.message))
            << (log().entries().empty() ? "no log" : log().entries().back().message);
        EXPECT_TRUE(log().Contains(LogLevel::Error, "using the built-in project settings"));
        // "Ground" was layer 8 a moment ago, so -1, the answer for an unknown name, shows that the
        // settings applied before are gone too.
        EXPECT_EQ(ProjectSettings::LayerIndex("Ground"), -1);
        EXPECT_EQ(ProjectSettings::LayerIndex("UI"), 5);
        EXPECT_FALSE(ProjectSettings::TagsChecked());
        EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
        EXPECT_EQ(ProjectSettings::Current().gravity, engine::Vector3(0.f, -9.81f, 0.f));
    }
    // A missing file is reported as an error as well, not silently taken as a wish for the
    // defaults.
    std::filesystem::remove(assetsRoot() / ProjectSettingsFile::kFileName);
    log().Clear();
    EXPECT_FALSE(ProjectSettingsFile::Apply(assetsRoot()));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "the project settings could not be read"));
}

TEST_F(ProjectSettingsTest, TheProjectsOwnSettingsParse) {
    const char* dir = std::getenv("KX_ASSETS_DIR");
    // There is no fallback folder here. The check must stop the test, because a path cannot be
    // built from a null pointer.
    ASSERT_NE(dir, nullptr);
    log().Clear();
    ASSERT_TRUE(ProjectSettingsFile::Apply(dir));
    EXPECT_EQ(ProjectSettings::LayerIndex("UI"), 5);
    EXPECT_TRUE(ProjectSettings::TagsChecked());
    // A project's tag list adds to the built-in tags and does not replace them, so these stay
    // known whatever the file lists.
    for (const std::string& tag : ProjectSettings::BuiltInTags())
        EXPECT_TRUE(ProjectSettings::IsKnownTag(tag)) << tag;
}

} // namespace
