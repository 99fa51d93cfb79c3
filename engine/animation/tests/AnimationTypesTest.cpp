/*
 * Checks that the animation components can be filled from prefab JSON and written back. The
 * fixture registers the component types and writes a few small assets to a scratch folder; the
 * tests then load prefabs whose fields refer to those assets by path. One test follows good values
 * from the file through the prefab and its instance to the component getters, and back to JSON.
 * The other expects bad values to be refused with a message that gives the path of the field.
 */
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/testing/ScratchAssetsTest.h"
#include "engine/core/ObjectOps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Resources;

// An engine whose assets root is a temporary folder holding a controller and two clips.
class AnimationTypesTest : public engine::testing::ScratchAssetsTest {
protected:
    AnimationTypesTest() : ScratchAssetsTest("animation-types") {
        // googletest builds a new fixture for each test, so this registration is repeated on the
        // shared registry when the tests run in one process.
        engine::RegisterAnimationTypes(engine::TypeRegistry::Instance());
        // The states give just their names and leave length, speed and looping to the defaults.
        // Jump is the trigger that HasParameter looks for later.
        Write("Anim/Runner.controller.json", R"({"name": "Runner",
            "parameters": [{"name": "Moving", "type": "bool"}, {"name": "Jump", "type": "trigger"}],
            "layers": [{"name": "Base Layer", "defaultState": "Idle",
                        "states": [{"name": "Idle"}, {"name": "Run"}]}]})");
        Write("Anim/SkipIn.anim.json", R"({"name": "SkipIn", "length": 0.5,
            "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, -300], [0.5, 0]]}]})");
        // No name of its own: it is named after its file.
        Write("Anim/Pulse.anim.json", R"({"length": 0.25,
            "curves": [{"path": "", "property": "localScale.x", "keys": [[0, 1], [0.25, 1.2]]}]})");
        // Valid JSON of the wrong shape: the file is found and parsed, but an array cannot be a
        // controller. This separates an unusable asset from a missing one.
        Write("Anim/Bad.controller.json", "[1, 2]");
    }

private:
};

TEST_F(AnimationTypesTest, InstancedTemplateCarriesTheFields) {
    // "clips" lists resource paths, whereas "clip" refers to one of them by clip name. The values
    // are picked to differ from the usual defaults, so a field that gets lost on the way shows up
    // in the checks below.
    Write("Avatar.prefab.json", R"({"root": {"name": "Avatar", "components": [
        {"type": "Animator", "enabled": false,
         "fields": {"controller": "Anim/Runner", "speed": 0.6, "updateMode": "UnscaledTime",
                    "keepAnimatorStateOnDisable": true}},
        {"type": "Animation", "fields": {"clips": ["Anim/SkipIn", "Anim/Pulse"], "clip": "Pulse",
                                         "playAutomatically": false, "wrapMode": "Loop", "useUnscaledTime": true}}
    ]}})");
    auto prefab = Resources::Load<engine::Prefab>("Avatar");
    ASSERT_TRUE(prefab) << (log().entries().empty() ? "" : log().entries().back().message);
    // The checks run on an instance and not on the prefab's root, so they cover both reading the
    // fields and copying them.
    GameObject* avatar = engine::Instantiate(*prefab->root());
    auto* animator = avatar->GetComponent<engine::Animator>();
    auto* animation = avatar->GetComponent<engine::Animation>();
    ASSERT_TRUE(animator && animation);

    // Stops the test here if the controller is missing, because the lines below dereference it.
    ASSERT_TRUE(animator->controller());
    // Every user of the path shares one controller.
    EXPECT_EQ(animator->controller(), Resources::Load<engine::AnimatorController>("Anim/Runner"));
    EXPECT_EQ(animator->controller()->name, "Runner");
    EXPECT_TRUE(animator->HasParameter("Jump", engine::AnimatorControllerParameterType::Trigger));
    EXPECT_FALSE(animator->enabled());
    EXPECT_FLOAT_EQ(animator->speed(), 0.6f);
    EXPECT_EQ(animator->updateMode(), engine::AnimatorUpdateMode::UnscaledTime);
    EXPECT_TRUE(animator->keepAnimatorStateOnDisable());

    EXPECT_EQ(animation->GetClipCount(), 2);
    // Pulse.anim.json has no "name", so this name comes from the file name without its
    // ".anim.json" ending.
    EXPECT_EQ(animation->clip(), "Pulse");
    ASSERT_NE(animation->GetState("SkipIn"), nullptr);
    ASSERT_NE(animation->GetState("Pulse"), nullptr);
    EXPECT_FLOAT_EQ(animation->GetState("Pulse")->length(), 0.25f);
    EXPECT_FALSE(animation->playAutomatically());
    EXPECT_EQ(animation->wrapMode(), engine::WrapMode::Loop);
    EXPECT_TRUE(animation->useUnscaledTime());

    // Written back as the paths they came from.
    engine::JsonWriter writer(engine::TypeRegistry::Instance());
    const auto& registry = engine::TypeRegistry::Instance();
    // The components hold loaded assets, so writing has to find the path of each one again. The
    // result must equal the text in the prefab for a saved file to load the same way.
    EXPECT_EQ(registry.Find("Animator")->FindField("controller")->write(animator, writer), "Anim/Runner");
    EXPECT_EQ(registry.Find("Animation")->FindField("clips")->write(animation, writer),
              nlohmann::ordered_json::array({"Anim/SkipIn", "Anim/Pulse"}));
}

TEST_F(AnimationTypesTest, BadValuesFailTheLoadNamingTheField) {
    // Each row is one component with one bad field. The expected messages spell out the whole path
    // to the fault, down to the list index: in the last row the first clip loads and the second
    // does not, hence clips[1].
    const struct {
        const char* component;
        const char* fields;
        const char* message;
        const char* alsoLogged = nullptr; // an error of the asset the field names
    } cases[] = {
        {"Animator", R"({"controller": "Anim/None"})",
         "field 'components[0].Animator.controller': cannot load AnimatorController 'Anim/None'"},
        {"Animator", R"({"controller": "Anim/Bad"})",
         "field 'components[0].Animator.controller': cannot load AnimatorController 'Anim/Bad'",
         "Anim/Bad.controller.json: not a usable animator controller (controller: must be a JSON object)"},
        {"Animator", R"({"updateMode": "Sometimes"})", "field 'components[0].Animator.updateMode'"},
        {"Animation", R"({"clips": "Anim/SkipIn"})",
         "field 'components[0].Animation.clips': expected a list"},
        {"Animation", R"({"clips": ["Anim/SkipIn", "Anim/Gone"]})",
         "field 'components[0].Animation.clips[1]': cannot load AnimationClip 'Anim/Gone'"},
    };
    // A row without alsoLogged passes null. The "Anim/Bad" row sets it because two messages are
    // due there: one from the asset saying why it is unusable, and one from the field that refers
    // to it.
    for (const auto& c : cases)
        ExpectComponentRefused(c.component, c.fields, c.message, c.alsoLogged);
}

} // namespace
