/*
 * Checks when a police bot's alert marker and outlines show, by running a real round and reading
 * the components back. The usual path is StartOn for the map, NavFloor before the bot is made so
 * its agent has ground, Play, then Chase to set brain and agent going. Step or Advance must
 * follow, because the marker latches in Update. The outline tests need no floor: they change state
 * or call the component and read the result at once, once per role.
 */
#include "player/tests/BotLookFixture.h"

#include "engine/core/ObjectOps.h"
#include "engine/core/Script.h"

#include <gtest/gtest.h>

#include <cmath>

namespace player_test {
namespace {

using AlertMarkerTest = BotLookTest;

// No navigation floor is needed, as the bot only has to wake.
TEST_F(AlertMarkerTest, TheMarkerIsMadeUnderTheBotWithItsOwnTransparentMaterials) {
    StartOn();
    PoliceBot bot = MakePolice({200, 0, 0});
    engine::GameObject* marker = bot.marker->Marker();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->name(), "ExclamationMark");
    EXPECT_EQ(marker->transform().parent(), &bot.go->transform());
    EXPECT_EQ(marker->transform().localPosition(), Vector3(0, 2.25f, 0));
    EXPECT_FALSE(marker->activeSelf());
    // The template has two renderers, Bar and Dot, so two copies are expected.
    ASSERT_EQ(bot.marker->PulseMaterials().size(), 2u);
    for (const auto& m : bot.marker->PulseMaterials()) {
        EXPECT_NE(m, pulse_) << "a copy per renderer";
        EXPECT_TRUE(m->IsTransparent());
    }
    EXPECT_NE(bot.marker->PulseMaterials()[0], bot.marker->PulseMaterials()[1]);
}

// Destroys its object as it wakes, as a second copy of a one-per-run manager does.
class RemovesItsCopy : public engine::Script {
public:
    void Awake() override { engine::DestroyImmediate(&gameObject()); }
};

TEST_F(AlertMarkerTest, AMarkerCopyThatRemovedItselfLeavesTheBotWithoutOne) {
    StartOn();
    NavFloor(200);
    // MarkerPrefab returns the same template on every call, so this component is on the one
    // MakePolice hands to the bot.
    MarkerPrefab()->root()->AddComponent<RemovesItsCopy>();
    PoliceBot bot = MakePolice({200, 0, 0});
    EXPECT_EQ(bot.marker->Marker(), nullptr);
    EXPECT_TRUE(bot.marker->PulseMaterials().empty());
    // The round and the chase still run, so Update goes through its latching path with no marker
    // to show.
    Play();
    Chase(bot);
    Advance(0.5);
    EXPECT_FALSE(bot.marker->IsVisible());
}

TEST_F(AlertMarkerTest, AChaseLatchesTheMarkerUntilTheNextStateChange) {
    StartOn();
    NavFloor(200);
    PoliceBot bot = MakePolice({200, 0, 0});
    Play();
    Step(5);
    EXPECT_FALSE(bot.marker->IsVisible()) << "standing in Idle";
    Chase(bot);
    Advance(0.5);
    // These two asserts prove the chase conditions hold, so a hidden marker after them points at
    // the marker and not at the floor or the agent.
    ASSERT_TRUE(bot.agent->isOnNavMesh());
    ASSERT_GT(bot.agent->velocity().SqrMagnitude(), 0.04f);
    EXPECT_TRUE(bot.marker->IsVisible());
    // Takes away both the movement and the Chase state, leaving the latch as the only reason to
    // show.
    bot.agent->SetIsStopped(true);
    bot.brain->SetState(IAPlayer::States::Idle);
    Advance(0.5);
    EXPECT_TRUE(bot.marker->IsVisible()) << "latched, even when it stops";
    game->SetState(Game::States::Home);
    // The state change already hid the marker; this frame proves that Update does not bring it
    // back.
    Step();
    EXPECT_FALSE(bot.marker->IsVisible()) << "every state change clears the latch";
}

// The last two rows each break one condition: "move" runs in the wrong state, "chase while
// stopped" has the right state but no speed.
TEST_F(AlertMarkerTest, FocusAlsoCountsButMovingIdleOrAFollowedStopDoNot) {
    StartOn();
    NavFloor(200);
    struct Row {
        const char* what;
        IAPlayer::States state;
        bool stopped;
        bool shown;
    } rows[] = {{"chase", IAPlayer::States::Chase, false, true},
                {"focus", IAPlayer::States::Focus, false, true},
                {"move", IAPlayer::States::Move, false, false},
                {"chase while stopped", IAPlayer::States::Chase, true, false}};
    Play();
    float x = 195;
    for (const Row& r : rows) {
        // A new bot per row, since a latch from the row before would carry over. They stand at x =
        // 195, 198, 201 and 204, inside the floor's 190 to 210.
        PoliceBot bot = MakePolice({x, 0, 0});
        x += 3;
        Chase(bot, r.state);
        bot.agent->SetIsStopped(r.stopped);
        Advance(0.5);
        EXPECT_EQ(bot.marker->IsVisible(), r.shown) << r.what;
    }
}

TEST_F(AlertMarkerTest, NeverShowsOnACopMap) {
    StartOn(TestMap{.isCop = true});
    Map::aIAmount = 4;
    NavFloor(200);
    PoliceBot bot = MakePolice({200, 0, 0});
    Play();
    // Without this a round that ended early would also hide the marker, and the test would pass
    // for the wrong reason.
    ASSERT_EQ(game->state(), Game::States::Playing);
    Chase(bot);
    Advance(0.5);
    EXPECT_FALSE(bot.marker->IsVisible()) << "never on a cop map";
}

// The agent has 30 units to run at speed 6, about 5 s, so it is still chasing through all three
// waits of 0.3 s.
TEST_F(AlertMarkerTest, DeathSilencesAndAResetReArms) {
    StartOn();
    NavFloor(200);
    PoliceBot bot = MakePolice({200, 0, 0});
    Play();
    Chase(bot);
    Advance(0.3);
    ASSERT_TRUE(bot.marker->IsVisible());
    bot.marker->DisableForDeath();
    Advance(0.3);
    EXPECT_FALSE(bot.marker->IsVisible()) << "dead while still chasing";
    bot.marker->ResetForNewRound();
    Advance(0.3);
    EXPECT_TRUE(bot.marker->IsVisible()) << "re-armed, still chasing";
}

TEST_F(AlertMarkerTest, ThePulseRunsOnRealTimeUnderAPause) {
    StartOn();
    NavFloor(200);
    PoliceBot bot = MakePolice({200, 0, 0});
    Play();
    Chase(bot);
    Advance(0.5);
    ASSERT_TRUE(bot.marker->IsVisible());
    int owner = 0;
    // The request is tied to the address of `owner`, and the release below passes the same one.
    engine::Time::RequestTimeScale(&owner, 0.f);
    // The starting values lie outside the pulse's range, so the first frame replaces them all.
    float minA = 1, maxA = 0, minS = 10, maxS = 0;
    // 40 frames are about 0.67 s, close to two cycles at 2.8 per second, so both ends of the pulse
    // are reached.
    for (int i = 0; i < 40; ++i) {
        Step();
        const float t = engine::Time::UnscaledTime();
        const float a = engine::Mathf::Clamp01((std::sin(2.f * engine::Mathf::PI * 2.8f * t) + 1.f) / 2.f);
        const engine::Color c = bot.marker->PulseMaterials()[0]->GetColor("_Color");
        EXPECT_NEAR(c.a, 0.32f + a * (0.9f - 0.32f), 1e-4f);
        EXPECT_FLOAT_EQ(c.r, 1.f);
        const engine::Transform& m = bot.marker->Marker()->transform();
        EXPECT_NEAR(m.localPosition().y, 2.25f + 2.f * a * 0.035f - 0.035f, 1e-4f);
        minA = std::min(minA, c.a);
        maxA = std::max(maxA, c.a);
        minS = std::min(minS, m.localScale().x);
        maxS = std::max(maxS, m.localScale().x);
    }
    engine::Time::ReleaseTimeScale(&owner);
    // The per-frame checks would also pass on a frozen clock; the spread between lowest and
    // highest shows that the pulse really moved.
    EXPECT_LT(minA, 0.4f);
    EXPECT_GT(maxA, 0.8f);
    EXPECT_NEAR(minS, 0.35f * 0.9f, 0.01f);
    EXPECT_NEAR(maxS, 0.35f * 1.08f, 0.01f);
}

// Outlines on a rioter map (shown while playing) and a cop map (hidden while playing).
class OutlineTest : public BotLookTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OutlineTest, OutlinesFollowTheRoleAndDeathAndKeepTheirAuthoredFlags) {
    const bool cop = GetParam();
    StartOn(TestMap{.isCop = cop});
    Map::aIAmount = 4; // rioters to arrest, so a cop round does not end at once
    PoliceBot bot = MakePolice({200, 0, 0});
    EXPECT_TRUE(bot.outline->enabled()) << "at home";
    Play();
    EXPECT_EQ(bot.outline->enabled(), !cop) << "playing";
    EXPECT_FALSE(bot.authoredOff->enabled()) << "authored off stays off";
    bot.outlines->DisableForDeath();
    EXPECT_FALSE(bot.outline->enabled());
    bot.outlines->ResetForNewRound();
    EXPECT_EQ(bot.outline->enabled(), !cop);
    bot.outlines->DisableForDeath();
    // Leaving the round does not undo death; only the change to Playing below does.
    game->SetState(Game::States::Home);
    EXPECT_FALSE(bot.outline->enabled()) << "dead until the next run";
    game->SetState(Game::States::Playing);
    EXPECT_EQ(bot.outline->enabled(), !cop) << "entering Playing clears the death";
    // With the setting off the role no longer matters, so the outline shows on the cop map too.
    bot.outlines->_hideWhenPlayerIsCop = false;
    bot.outlines->ResetForNewRound();
    EXPECT_TRUE(bot.outline->enabled());
    // Destroyed while dead, so the outline is off at that moment and has to be switched back on,
    // while the one authored off must stay off.
    bot.outlines->DisableForDeath();
    engine::DestroyImmediate(bot.outlines);
    EXPECT_FALSE(bot.authoredOff->enabled());
    EXPECT_TRUE(bot.outline->enabled()) << "restored on destruction";
}

INSTANTIATE_TEST_SUITE_P(Roles, OutlineTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "cop" : "rioter"; });

} // namespace
} // namespace player_test
