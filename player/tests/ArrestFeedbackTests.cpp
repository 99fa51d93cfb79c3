/*
 * Makes arrests on a cop map and follows the feedback over time: combo count, white flash,
 * floating text, haptic, slow motion and the delayed win. SetUp starts a round with a goal of
 * five. PlayerArrest and BotArrest go through the kill counter and differ only in the arresting
 * transform, while some tests call the feedback directly to reach one rule alone. Step counts
 * frames of 1/60 s and Advance takes seconds, so the waits are chosen to land between the stages
 * of the sequence. Results are read from property blocks, the time scale and the objects under the
 * game's trash.
 */
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/WorldText.h"
#include "player/ArrestFeedback.h"
#include "player/ArrestFloatingText.h"
#include "player/tests/PlayerFixture.h"
#include "sdk/haptics/VibrationManager.h"
#include "sdk/storage/KXDataManager.h"

#include <gtest/gtest.h>

namespace player_test {
namespace {

// A cop map with the arrest feedback on the in-game menu, a police bot and rioters to arrest.
class ArrestFeedbackTest : public PlayerTest {
protected:
    void SetUp() override {
        Spawn(Config(), [](engine::GameObject& go) {
            go.AddComponent<Corevane::KXDataManager>();
            go.AddComponent<Corevane::VibrationManager>();
        });
        StartOn({.isCop = true});
        floatingText = engine::Prefab::Create("ArrestText");
        // The template is a root with the floating text component and a child WorldText, whose
        // words a test reads back through `label`.
        floatingText->root()->AddComponent<ArrestFloatingText>();
        Child(*floatingText->root(), "Label")->AddComponent<engine::WorldText>();
        feedback = menuGame->gameObject().AddComponent<ArrestFeedback>();
        feedback->floatingTextTemplate = floatingText;
        // The goal is set after Playing's reset and before the first physics step's win check.
        game->SetState(Game::States::Playing);
        menuGame->killCounter->SetEnemies(5);
        Step(2);
        // An arrester that is not the player's character; BotArrest passes its transform.
        cop = engine::GameObject::Create("Cop")->AddComponent<Unit>();
        cop->type = Unit::UnitTypes::Cop;
    }

    // With `parent` set the new rioter hangs under another one, so a search through the outer
    // rioter's children also finds this body.
    Unit* Rioter(const std::string& name, engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (parent != nullptr)
            go->transform().SetParent(parent, false);
        Unit* unit = go->AddComponent<Unit>();
        unit->type = Unit::UnitTypes::Civilian;
        auto material = std::make_shared<engine::Material>();
        // A reddish colour of its own, set on the material and not in a property block, so IsWhite
        // is false until a flash writes one.
        material->SetColor(engine::Color{0.8f, 0.1f, 0.1f, 1.f});
        Child(*go, "Body")->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({material});
        return unit;
    }
    // Returns whether the arrest was accepted; the tests assert it, so missing feedback cannot be
    // blamed on a refused arrest.
    bool PlayerArrest(Unit* victim) {
        return menuGame->killCounter->RegisterArrest(victim, &character->transform(),
                                                     victim->transform().position());
    }
    bool BotArrest(Unit* victim) {
        return menuGame->killCounter->RegisterArrest(victim, &cop->transform(),
                                                     victim->transform().position());
    }
    // Looks only at the property block, where the flash writes its colour. No override means not
    // white, whatever the material's colour. The property's name comes from the material, as it
    // can differ between shaders.
    static bool IsWhite(const engine::Renderer* renderer) {
        engine::MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        const int id = engine::Shader::PropertyToID(renderer->sharedMaterials()[0]->MainColorProperty());
        return block.HasColor(id) && block.GetColor(id) == engine::Color::White();
    }
    // Covers inactive texts too, so an empty result means that they are gone and not just hidden.
    std::vector<ArrestFloatingText*> FloatingTexts() const {
        return game->trash()->gameObject().GetComponentsInChildren<ArrestFloatingText>(true);
    }
    int LightImpacts() { return haptics().CountOf(engine::HapticPreset::LightImpact); }

    std::shared_ptr<engine::Prefab> floatingText;
    ArrestFeedback* feedback = nullptr;
    Unit* cop = nullptr;
};

TEST_F(ArrestFeedbackTest, PlayerArrestsWithinTheWindowChainIntoACombo) {
    // 1 s apart: 1, 2, 3; a gap of 1.3 s starts again at 1.
    const struct {
        float gapBefore;
        int combo;
    } steps[] = {{0.f, 1}, {1.f, 2}, {1.f, 3}, {1.3f, 1}};
    // Numbers the rioters' names. The four arrests stay below the goal of five, so the round does
    // not end midway.
    int i = 0;
    for (const auto& s : steps) {
        Advance(s.gapBefore);
        ASSERT_TRUE(PlayerArrest(Rioter("r" + std::to_string(i++))));
        EXPECT_EQ(feedback->comboCount(), s.combo) << "after a gap of " << s.gapBefore;
    }
}

// Checks both sides of each switch: the word COMBO comes in at 4, the plural is used at 3 but not
// at 1, and progress is full at 6 and stays full at 9.
TEST_F(ArrestFeedbackTest, ComboTextsColoursAndProgress) {
    EXPECT_EQ(ArrestFeedback::ComboLabelText(3), "3");
    EXPECT_EQ(ArrestFeedback::ComboLabelText(4), "4 COMBO");
    EXPECT_EQ(ArrestFeedback::FloatingText(1, "ARRESTED", "ARRESTED_PLURAL"), "1\nARRESTED");
    EXPECT_EQ(ArrestFeedback::FloatingText(3, "ARRESTED", "ARRESTED_PLURAL"), "3\nARRESTED_PLURAL");
    EXPECT_EQ(ArrestFeedback::FloatingText(4, "ARRESTED", "ARRESTED_PLURAL"), "4\nARRESTED_PLURAL\nCOMBO");
    EXPECT_FLOAT_EQ(ArrestFeedback::GetComboProgress(1), 0.f);
    EXPECT_FLOAT_EQ(ArrestFeedback::GetComboProgress(6), 1.f);
    EXPECT_FLOAT_EQ(ArrestFeedback::GetComboProgress(9), 1.f);
    EXPECT_EQ(ArrestFeedback::GetComboColor(1), engine::Color::White());
    EXPECT_EQ(ArrestFeedback::GetComboColor(8), ArrestFeedback::GetComboColor(20));
}

// Walks along the sequence: nothing at the call, white after 3 frames, impact on the 4th with slow
// motion, haptic and text, then the flash, the slow motion and the text end in that order.
TEST_F(ArrestFeedbackTest, PlayerArrestFlashesThenAddsTextHapticAndSlowMotion) {
    Unit* victim = Rioter("victim");
    const engine::Renderer* body = victim->GetComponentInChildren<engine::Renderer>();
    ASSERT_TRUE(PlayerArrest(victim));
    EXPECT_FALSE(IsWhite(body)) << "the anticipation comes first";
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    Step(3); // 0.05 s: flashed and popped, the ragdoll and impact follow 0.015 s later
    EXPECT_TRUE(IsWhite(body));
    Step(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.35f);
    EXPECT_EQ(LightImpacts(), 1);
    const std::vector<ArrestFloatingText*> texts = FloatingTexts();
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_TRUE(texts[0]->label);
    EXPECT_EQ(texts[0]->label->text(), "1\nARRESTED");
    Step(4); // the flash lasts 0.045 s after the impact
    // Four frames are about 0.067 s of real time, past the flash's 0.045 s. On the slowed clock
    // they would be only about 0.023 s, so this also shows that the flash does not wait for game
    // time.
    EXPECT_FALSE(IsWhite(body));
    EXPECT_EQ(feedback->activeFlashCount(), 0u);
    // 0.12 s of real time at combo 1, whatever the game's clock does meanwhile.
    Advance(0.1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    Advance(0.4); // the text's unscaled 0.42 s sequence ends with its object
    EXPECT_TRUE(FloatingTexts().empty());
}

TEST_F(ArrestFeedbackTest, BotArrestPlaysTheSequenceWithoutThePlayersExtras) {
    Unit* victim = Rioter("victim");
    const engine::Renderer* body = victim->GetComponentInChildren<engine::Renderer>();
    ASSERT_TRUE(BotArrest(victim));
    // The same 4 frames that bring the player's impact; the 2 after them leave room for any late
    // extra to appear.
    Step(4);
    EXPECT_TRUE(IsWhite(body));
    Step(2);
    EXPECT_EQ(feedback->comboCount(), 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(feedback->slowMotionRunning());
    EXPECT_EQ(LightImpacts(), 0);
    EXPECT_TRUE(FloatingTexts().empty());
    // The flash itself is shared with the player's arrests, and so is its end.
    Advance(0.1);
    EXPECT_FALSE(IsWhite(body));
}

TEST_F(ArrestFeedbackTest, ARendererFlashedTwiceGetsItsOriginalColourBack) {
    // The second rioter's body hangs under the first, so both flashes cover it.
    Unit* outer = Rioter("outer");
    Unit* inner = Rioter("inner", &outer->transform());
    engine::Renderer* shared = inner->GetComponentInChildren<engine::Renderer>();
    engine::MaterialPropertyBlock original;
    // Blue in the block and red in the material, so neither clearing the block nor copying the
    // material's colour would pass as a restore.
    original.SetColor("_Color", engine::Color{0.f, 0.f, 1.f, 1.f});
    shared->SetPropertyBlock(original);
    ASSERT_TRUE(BotArrest(outer));
    // Starts the second flash while the first is under way, when the body may already be white.
    // Taking that white as the original would leave the body white for good.
    Step(2);
    ASSERT_TRUE(BotArrest(inner));
    Step(4);
    EXPECT_TRUE(IsWhite(shared));
    // Longer than both sequences, so both flashes have ended and handed the renderer back.
    Advance(0.3);
    engine::MaterialPropertyBlock after;
    shared->GetPropertyBlock(after);
    EXPECT_EQ(after.GetColor(engine::Shader::PropertyToID("_Color")), (engine::Color{0.f, 0.f, 1.f, 1.f}));
    EXPECT_EQ(feedback->activeFlashCount(), 0u);
}

// Counted from the first request, the ends are 0.27 s, then 0.1 + 0.12 = 0.22 s, then 0.1 + 0.05 =
// 0.15 s. The first stays the latest, and 0.35 stays the lowest scale.
TEST_F(ArrestFeedbackTest, SlowMotionKeepsTheLowestScaleAndTheLatestEnd) {
    feedback->RequestSlowMotion(0.35f, 0.27f);
    const float firstEnd = feedback->slowMotionEndTime();
    Step(6); // 0.1 s later a shorter request ends before the first
    feedback->RequestSlowMotion(0.35f, 0.12f);
    EXPECT_FLOAT_EQ(feedback->slowMotionEndTime(), firstEnd);
    feedback->RequestSlowMotion(0.6f, 0.05f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.35f) << "a request never raises the scale";
    // Another writer's base scale is overridden while it runs, and holds again after it.
    engine::Time::SetTimeScale(0.9f);
    Step(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.35f);
    // About 0.32 s after the first request, past its end at 0.27 s.
    Advance(0.2);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.9f);
    EXPECT_FLOAT_EQ(feedback->slowMotionScale(), 1.f);
    // Puts the base scale back so that 0.9 does not last beyond this test.
    engine::Time::SetTimeScale(1.f);
}

// Two owners hold a request at once and the lower scale wins, 0 over 0.35. Each release drops only
// its owner's request, so the scale returns to 1 when both are gone.
TEST_F(ArrestFeedbackTest, APauseWinsOverTheSlowMotionAndOutlivesIt) {
    int adOwner = 0;
    feedback->RequestSlowMotion(0.35f, 0.12f);
    engine::Time::RequestTimeScale(&adOwner, 0.f);
    Step(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.f);
    Advance(0.3); // the slow motion ends on real time under the pause, releasing only its own request
    EXPECT_FALSE(feedback->slowMotionRunning());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.f);
    engine::Time::ReleaseTimeScale(&adOwner);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(ArrestFeedbackTest, AStateChangeEndsEverythingAtOnce) {
    Unit* victim = Rioter("victim");
    const engine::Renderer* body = victim->GetComponentInChildren<engine::Renderer>();
    ASSERT_TRUE(PlayerArrest(victim));
    Step(4);
    // Makes sure that slow motion and flash are both running, or there would be nothing to end.
    ASSERT_FLOAT_EQ(engine::Time::TimeScale(), 0.35f);
    ASSERT_TRUE(IsWhite(body));
    game->SetState(Game::States::WillLose);
    // No frame runs between the state change and these checks, so the clean-up has to happen
    // within the change itself.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(IsWhite(body));
    EXPECT_EQ(feedback->comboCount(), 0);
    EXPECT_FALSE(feedback->slowMotionRunning());
}

TEST_F(ArrestFeedbackTest, TheClassicWinWaitsForTheLastArrestsFeedback) {
    // A goal of one makes the next arrest the last.
    menuGame->killCounter->SetEnemies(1);
    Unit* victim = Rioter("last");
    const engine::Renderer* body = victim->GetComponentInChildren<engine::Renderer>();
    ASSERT_TRUE(PlayerArrest(victim));
    // The goal is met, but the round may not complete while the feedback is still to play.
    EXPECT_FALSE(menuGame->killCounter->CanCompletePoliceRound());
    Step(4); // several physics steps after the arrest: still playing, the sequence runs on
    EXPECT_EQ(game->state(), Game::States::Playing);
    EXPECT_TRUE(IsWhite(body));
    EXPECT_EQ(FloatingTexts().size(), 1u);
    // With the 4 frames before it this comes to about 0.42 s after the arrest, enough for the
    // feedback to end and the win to follow.
    Advance(0.35);
    EXPECT_TRUE(menuGame->killCounter->CanCompletePoliceRound());
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(ArrestFeedbackTest, ARiotersMapPlaysNothing) {
    feedback->HandleArrested(ArrestContext(Rioter("r"), &character->transform(), {}, 0, 1, 0.f, 0.2f, false));
    // The test map is a cop map; a rioter map refuses arrests before they reach the feedback, so
    // the guard is checked by switching the map's flag.
    game->map()->isCop = false;
    // Clears what the first call started on the cop map, so a combo or slow motion seen below
    // could only come from the second.
    feedback->ResetFeedback();
    feedback->HandleArrested(
        ArrestContext(Rioter("r2"), &character->transform(), {}, 0, 1, 0.f, 0.2f, false));
    EXPECT_EQ(feedback->comboCount(), 0);
    // Six frames are 0.1 s, past the roughly 0.067 s at which an arrest on a cop map reaches its
    // slow motion.
    Step(6);
    EXPECT_FALSE(feedback->slowMotionRunning());
}

TEST_F(ArrestFeedbackTest, TheSlowMotionLastsLongerWithTheArrestCombo) {
    // Real seconds at 0.35: 0.12 at combo 1, 0.18 from combo 6 (0.3 s apart keeps the chain).
    const struct {
        int combo;
        float seconds;
    } rows[] = {{1, 0.12f}, {6, 0.18f}};
    // Six arrests are made in all, so the goal of five from SetUp would be reached too early.
    menuGame->killCounter->SetEnemies(10);
    // Carries on across the rows: the first row makes one arrest, the second adds five to the same
    // chain to reach combo 6.
    int made = 0;
    for (const auto& row : rows) {
        float held = 0.f;
        while (made < row.combo) {
            // Also long enough for the previous slow motion to finish, at most about 0.067 + 0.18
            // = 0.25 s, so only the last arrest's is measured.
            Advance(0.3);
            ASSERT_TRUE(PlayerArrest(Rioter("r" + std::to_string(made++))));
        }
        ASSERT_EQ(feedback->comboCount(), row.combo);
        bool started = false;
        // The limit ends the loop even when no slow motion starts; `held` then stays 0 and the
        // check below fails.
        for (int frame = 0; frame < 60; ++frame) {
            Step();
            if (engine::Time::TimeScale() < 1.f) {
                EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.35f);
                started = true;
                held += engine::Time::UnscaledDeltaTime();
            } else if (started) {
                break;
            }
        }
        // Whole frames are counted, so 1.5 frames or 0.025 s of error is allowed, less than the
        // 0.06 s between the two rows.
        EXPECT_NEAR(held, row.seconds, 1.5f / 60.f) << "combo " << row.combo;
    }
}

} // namespace
} // namespace player_test
