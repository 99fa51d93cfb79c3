/*
 * Checks how template and scene documents become object trees. The fixture writes a text file and
 * the KXManager template, whose fields refer to objects, components and that text; tests load
 * documents through Resources or SceneManager and inspect the tree, the log and the number of
 * template objects. Probe counts its wakes and notes whether its target was set by then, which
 * shows that references are resolved before callbacks run. Faulty documents must name the place of
 * the fault and leave no template objects or changed scene behind, while an unreadable picture or
 * sound only empties its field.
 */
#include "AssetsFixture.h"

#include "engine/core/ObjectOps.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace assets_test;
using engine::GameObject;
using engine::LogLevel;
using engine::Resources;
using engine::SceneManager;

namespace {

// A template whose references point forwards and backwards, to objects and components.
const char* kManager = R"({"root": {
    "name": "KXManager", "tag": "Manager", "layer": 3,
    "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
    "components": [
        {"type": "Probe", "fields": {"speed": 4, "target": "KXManager/Canvas/Button", "anchor": "KXManager/Canvas",
                                     "others": ["KXManager", null, "KXManager/Canvas"], "text": "Notes/Readme"}},
        {"type": "Linker", "enabled": false,
         "fields": {"probe": "KXManager/Canvas/Button", "any": {"path": "KXManager", "component": "Probe"}}}
    ],
    "children": [
        {"name": "Canvas", "children": [
            {"name": "Button", "active": false, "components": [{"type": "Probe"}]}
        ]}
    ]
}})";

// A component showing a picture and playing a sound, both assets of its own.
class Poster : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::AudioClip> clip;
};

// Writes the shared documents up front. The wake counter is static and outlives a test, so it goes
// back to 0 before each one.
class DocumentTest : public AssetsFixture {
protected:
    DocumentTest() {
        Write("Notes/Readme.txt", "readme");
        Write("KXManager.prefab.json", kManager);
        Probe::totalWakes = 0;
    }
    // Counts the objects that loaded templates own. Tests compare it before and after a load to
    // see what was added or left behind.
    size_t TemplateObjects() { return SceneManager::TemplateHolder().objectCount(); }
};

TEST_F(DocumentTest, TemplateBuildsTheTreeWithPoseFieldsAndResolvedReferences) {
    auto prefab = Resources::Load<engine::Prefab>("KXManager");
    ASSERT_TRUE(prefab);
    GameObject* root = prefab->root();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->isTemplate());
    EXPECT_EQ(prefab->name(), "KXManager");
    EXPECT_EQ(root->tag(), "Manager");
    EXPECT_EQ(root->layer(), 3);
    EXPECT_EQ(root->transform().localPosition(), engine::Vector3(1.f, 2.f, 3.f));
    EXPECT_EQ(root->transform().localScale(), engine::Vector3(2.f, 2.f, 2.f));
    EXPECT_NEAR(root->transform().localEulerAngles().y, 90.f, 1e-3);

    engine::Transform* button = root->transform().Find("Canvas/Button");
    ASSERT_NE(button, nullptr);
    // Find reaches the button even though it is inactive.
    EXPECT_FALSE(button->gameObject().activeSelf());
    auto* probe = root->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->speed, 4.f);
    EXPECT_EQ(probe->target.Get(), &button->gameObject());
    // The path names the Canvas object, but the field receives that object's Transform, which is
    // also the button's parent.
    EXPECT_EQ(probe->anchor.Get(), button->parent());
    // The null in the list keeps its place as an empty reference, so the count stays 3 and later
    // entries do not shift.
    ASSERT_EQ(probe->others.size(), 3u);
    EXPECT_EQ(probe->others[0].Get(), root);
    EXPECT_FALSE(probe->others[1]);
    EXPECT_EQ(probe->text->text(), "readme");
    auto* linker = root->GetComponent<Linker>();
    EXPECT_FALSE(linker->enabled());
    // A bare path is enough here because the field's type selects the component on the object. The
    // next reference, written with "path" and "component", names the type itself.
    EXPECT_EQ(linker->probe.Get(), button->gameObject().GetComponent<Probe>());
    EXPECT_EQ(linker->any.Get(), probe);
    EXPECT_EQ(Probe::totalWakes, 0); // templates run no callbacks
}

TEST_F(DocumentTest, InstancesWakeWithReferencesRetargetedIntoTheClone) {
    auto prefab = Resources::Load<engine::Prefab>("KXManager");
    ASSERT_TRUE(prefab);
    // The file says 4, so the instance's 9 can only come from the edited template in memory.
    prefab->GetComponent<Probe>()->speed = 9.f; // templates stay editable
    GameObject* instance = engine::Instantiate(*prefab->root());
    auto* probe = instance->GetComponent<Probe>();
    EXPECT_EQ(probe->speed, 9.f);
    EXPECT_EQ(probe->wakes, 1);
    // Instantiate has to retarget references before it wakes components, or a Probe would find its
    // target unset in its first callback.
    EXPECT_TRUE(probe->targetSeenAtWake);
    // Compared with the instance's own button; a reference still leading into the template would
    // fail here.
    EXPECT_EQ(probe->target.Get(), &instance->transform().Find("Canvas/Button")->gameObject());
    EXPECT_EQ(Probe::totalWakes, 1); // the inactive button's probe did not wake
}

TEST_F(DocumentTest, BrokenTemplateNamesFileObjectAndFieldAndLeavesNothing) {
    struct Case {
        const char* document;
        const char* message;
    };
    // A message gives the object's path from the root and then the field's path within that
    // object, such as 'A/B' and 'components[0].Probe.sped'. The faults strike at different stages:
    // the last document lacks its closing brace and fails in parsing, 'A/Missing' fails when
    // references are resolved, and the stray 5 comes after child B, which is itself well formed.
    const Case cases[] = {
        {R"({"root": {"name": "A", "components": [{"type": "Nope"}]}})",
         "Broken.prefab.json: object 'A': field 'components[0]': unknown component type 'Nope'"},
        {R"({"root": {"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"sped": 1}}]}]}})",
         "Broken.prefab.json: object 'A/B': field 'components[0].Probe.sped': unknown field of Probe"},
        {R"({"root": {"name": "A", "components": [{"type": "Probe", "fields": {"speed": "fast"}}]}})",
         "object 'A': field 'components[0].Probe.speed': expected a number"},
        {R"({"root": {"name": "A", "components": [{"type": "Probe", "fields": {"target": "A/Missing"}}]}})",
         "object 'A': field 'components[0].Probe.target': no object at path 'A/Missing'"},
        {R"({"root": {"name": "A", "components": [{"type": "Linker", "fields": {"probe": "A"}}]}})",
         "field 'components[0].Linker.probe': the object has no Probe"},
        {R"({"root": {"name": "A", "components": [{"type": "Probe", "fields": {"text": "Notes/None"}}]}})",
         "field 'components[0].Probe.text': cannot load TextAsset 'Notes/None'"},
        {R"({"root": {"name": "A", "colour": "red"}})",
         "object 'A': field 'colour': unknown member of object"},
        {R"({"root": {"name": "A", "layer": 40}})", "object 'A': field 'layer': layer 40 is outside 0..31"},
        {R"({"root": {"name": "A", "transform": {"position": [1, 2]}}})",
         "field 'transform.position': expected Vector3"},
        {R"({"root": {"name": "A", "components": [{"type": "Transform"}]}})",
         "set by the object's \"transform\" member"},
        {R"({"root": {"name": "A", "children": [{"name": "B", "components": [{"type": "Probe"}]}, 5]}})",
         "object 'A': expected an object, got 5"},
        {R"({"root": {"name": "A", "components": [{"type": "Linker", "fields": {"any": {"path": "A", "component": "Nope"}}}]}})",
         "unknown component type 'Nope'"},
        {R"({"objects": []})", "a template is {\"root\": {...object...}}"},
        {R"({"root": {"name": "A", "components": [{"type": "Shape"}]}})", "Shape is an abstract type"},
        {R"({"root": {"name": "A", "components": [{"type": "Probe", "fields": {"text": "Broken"}}]}})",
         "cannot load TextAsset 'Broken'"},
        {R"({"root": {"name": "A", "components": [{"type": "Probe", "fields": {"speed": 1}}]})",
         "not valid JSON"},
    };
    // Taken once before the loop, so objects leaked by one case would also show up in the cases
    // after it.
    const size_t before = TemplateObjects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        Write("Broken.prefab.json", c.document);
        log().Clear();
        // The name stays the same while the file changes, so a failed load must not be remembered:
        // each case has to read its own document and log its own error.
        EXPECT_FALSE(Resources::Load<engine::Prefab>("Broken"));
        EXPECT_TRUE(log().Contains(LogLevel::Error, c.message))
            << (log().entries().empty() ? "no log" : log().entries().back().message);
        // A load that fails partway must also destroy the objects it had already made.
        EXPECT_EQ(TemplateObjects(), before);
    }
}

TEST_F(DocumentTest, EveryFailedReferenceIsReportedOnceAndABrokenPictureOrSoundOnlyCostsItsField) {
    engine::TypeRegistry::Instance()
        .Component<Poster>("Poster")
        .Field("sprite", &Poster::sprite)
        .Field("clip", &Poster::clip);
    Write("Sprites/Garbage.png", "not a png at all");
    Write("Sounds/Garbage.wav", "RIFF");
    // The split is between a file that exists but cannot be decoded, which leaves the field null
    // and lets the template load, and a name that finds no asset or is refused, which fails the
    // whole template.
    const struct {
        const char* components;
        bool templateLoads;
        const char* message;
    } cases[] = {
        // Named by two fields, the corrupt picture is one error, at the first of them.
        {R"({"type": "Poster", "fields": {"sprite": "Sprites/Garbage"}},
            {"type": "Poster", "fields": {"sprite": "Sprites/Garbage"}})",
         true,
         "Broken.prefab.json: object 'A': field 'components[0].Poster.sprite': cannot load Sprite "
         "'Sprites/Garbage': Sprites/Garbage.png: not a readable PNG"},
        {R"({"type": "Poster", "fields": {"clip": "Sounds/Garbage"}})", true,
         "Broken.prefab.json: object 'A': field 'components[0].Poster.clip': cannot load AudioClip "
         "'Sounds/Garbage': Sounds/Garbage.wav: not a WAV file"},
        // A name that leads nowhere is the document's own fault: it still fails, once.
        {R"({"type": "Poster", "fields": {"sprite": "Sprites/None"}})", false,
         "field 'components[0].Poster.sprite': cannot load Sprite 'Sprites/None': no Sprite at "
         "'Sprites/None'"},
        {R"({"type": "Poster", "fields": {"sprite": "Sprites/../Sprites/Garbage"}})", false,
         "field 'components[0].Poster.sprite': cannot load Sprite 'Sprites/../Sprites/Garbage': refused "
         "path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.components);
        // The case text goes inside the components list, so it may hold several components
        // separated by commas, as the first case does.
        Write("Broken.prefab.json",
              std::string(R"({"root": {"name": "A", "components": [)") + c.components + "]}}");
        log().Clear();
        auto prefab = Resources::Load<engine::Prefab>("Broken");
        EXPECT_EQ(prefab != nullptr, c.templateLoads);
        // Counting errors catches what a search for the message would miss, such as a second
        // report for the second Poster or one from both the picture's loader and the template's.
        ASSERT_EQ(log().Count(LogLevel::Error), 1u) << "one failed load, one report";
        EXPECT_TRUE(log().Contains(LogLevel::Error, c.message)) << log().entries().back().message;
        if (prefab) {
            // Covers both fields of each Poster: the broken one is left null, and the one the
            // document does not mention keeps its null default.
            for (const Poster* poster : prefab->root()->GetComponents<Poster>()) {
                EXPECT_EQ(poster->sprite, nullptr);
                EXPECT_EQ(poster->clip, nullptr);
            }
            // Resources holds on to a template that loaded, so it is dropped here for the next
            // case to read the rewritten file under the same name.
            Resources::Unload(prefab);
        }
    }
}

TEST_F(DocumentTest, ComponentsReadTheFieldsOfTheirRegisteredBase) {
    // "sides" comes from the registered base and "size" from Square itself, yet both sit in one
    // "fields" object. The root has no "name", so it ends up with the default one checked at the
    // end.
    Write("Square.prefab.json",
          R"({"root": {"components": [{"type": "Square", "fields": {"sides": 4, "size": 2}}]}})");
    auto prefab = Resources::Load<engine::Prefab>("Square");
    ASSERT_TRUE(prefab);
    auto* square = prefab->GetComponent<Square>();
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Corners(), 4);
    EXPECT_EQ(square->size, 2.f);
    EXPECT_EQ(prefab->root()->name(), "GameObject");
}

TEST_F(DocumentTest, TemplateDiesWithItsLastHolder) {
    const size_t before = TemplateObjects();
    auto prefab = Resources::Load<engine::Prefab>("KXManager");
    // The three are KXManager, Canvas and Button; inactive objects count too.
    EXPECT_EQ(TemplateObjects(), before + 3);
    // A Ref does not keep its object alive; it turns empty once the object is destroyed, which
    // makes it a probe for the template's end.
    engine::Ref<GameObject> root = prefab->root();
    // Gives up the test's own hold only. The template stays loaded until UnloadUnusedAssets finds
    // that nobody uses it, and the text becomes unused within that same call.
    prefab.reset();
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2); // the template, then the text it held
    EXPECT_FALSE(root);
    EXPECT_EQ(TemplateObjects(), before);
}

TEST_F(DocumentTest, SceneLoadsByNameAndWakesAfterTheWholeDocument) {
    // "Early" refers to an object that comes later in the list, so its target can be found only
    // once the whole document has been built.
    Write("Scenes/Level.json", R"({"objects": [
        {"name": "Early", "components": [{"type": "Probe", "fields": {"target": "Late/Child"}}]},
        {"name": "Disabled", "components": [{"type": "Probe", "enabled": false}]},
        {"name": "Late", "children": [{"name": "Child"}]}
    ]})");
    // LoadScene only asks for the change, and the following Step carries it out. LoadSceneNow,
    // used in the next test, switches at once and returns whether it worked.
    SceneManager::LoadScene("Level");
    Step();
    engine::Scene& scene = SceneManager::GetActiveScene();
    EXPECT_EQ(scene.name(), "Level");
    auto roots = scene.GetRootGameObjects();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->name(), "Early");
    auto* probe = roots[0]->GetComponent<Probe>();
    EXPECT_TRUE(probe->targetSeenAtWake); // the reference to a later object was set before the wake
    // A disabled component on an active object does not wake, which leaves Early's Probe as the
    // single wake counted below.
    EXPECT_EQ(roots[1]->GetComponent<Probe>()->wakes, 0);
    EXPECT_EQ(Probe::totalWakes, 1);
}

TEST_F(DocumentTest, BrokenSceneKeepsTheCurrentSceneAndWakesNothing) {
    Write("Scenes/Good.json", R"({"objects": [{"name": "Keeper"}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Good"));
    // "First" is sound and comes before the fault in "Second". Its Probe would wake if objects
    // were woken as they are read, so the wake count of 0 shows that the whole document is checked
    // first.
    Write("Scenes/Bad.json", R"({"objects": [
        {"name": "First", "components": [{"type": "Probe"}]},
        {"name": "Second", "components": [{"type": "Probe", "fields": {"speed": [1]}}]}
    ]})");
    SceneManager::LoadScene("Bad");
    Step();
    // The failed load must leave the scene that was already running in place.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Good");
    EXPECT_EQ(Probe::totalWakes, 0);
    EXPECT_TRUE(log().Contains(LogLevel::Error,
                               "Scenes/Bad.json: object 'Second': field 'components[0].Probe.speed'"));
    log().Clear();
    // Followed from the Scenes folder, this path leads back to a file that exists, so it is the
    // form of the name that is refused, not a missing scene. "Nowhere" covers the missing one.
    EXPECT_FALSE(SceneManager::LoadSceneNow("../Scenes/Good"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "refused scene name '../Scenes/Good'"));
    EXPECT_FALSE(SceneManager::LoadSceneNow("Nowhere"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "no scene 'Nowhere'"));
}

} // namespace
