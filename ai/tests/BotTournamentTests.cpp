// The tournament police chase: the mode test, landing platforms beyond an edge, and a whole edge
// jump across a gap between two platforms.

#include "ai/tests/BotFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace bot_test {
namespace {

// Each expectation follows a change of one condition, so a failure names the condition that was
// ignored. The mode is off without a round, off before Play(), on for the police bot, and off
// again as soon as the bot's own flag is cleared.
TEST_F(BotTest, TheTournamentModeNeedsAnActiveRoundAPoliceBotAndPlaying) {
    StartMap(game_test::MapLayout("Mode"));
    BuildFloor();
    auto* cop = MakeBot<TournamentBrain>(true, {0, 0, 20});
    auto* crowd = MakeBot<TournamentBrain>(false, {3, 0, 20});
    EXPECT_FALSE(cop->IsTournamentPoliceNavigation()) << "no round";
    // Both bots get the flag, so the crowd bot's later refusal can come only from its kind and not
    // from a missing round.
    cop->tournament = crowd->tournament = true;
    EXPECT_FALSE(cop->IsTournamentPoliceNavigation()) << "not Playing yet";
    Play();
    EXPECT_TRUE(cop->IsTournamentPoliceNavigation());
    EXPECT_FALSE(crowd->IsTournamentPoliceNavigation()) << "crowd bots never";
    cop->tournament = false;
    EXPECT_FALSE(cop->IsTournamentPoliceNavigation());
}

// Two platforms 1 m high along z: the bot's from z 0..20, a gap, then the landing from `farStart`.
class EdgeJumpTest : public BotTest {
protected:
    // Both platforms are 1 m thick, so each centre lies half a metre below its top face. With a
    // gap of 2 and a depth of 20 the far one is centred at z 32 and spans 22 to 42. The bot starts
    // at z 16, 4 m before the edge, and the runner is put 4 m past the far platform's near edge,
    // here at z 26.
    void Build(float gap, Vector3 landingSize, float landingHeight = 1.f) {
        StartMap(game_test::MapLayout("Gap"));
        Platform("Near", {0, 0.5f, 10}, {8, 1, 20});
        const float farStart = 20.f + gap;
        Platform("Far", {0, landingHeight - 0.5f, farStart + landingSize.z / 2},
                 {landingSize.x, 1, landingSize.z});
        BuildFloor();
        cop = MakeBot<TournamentBrain>(true, {0, 1, 16});
        cop->tournament = true;
        cop->_debugTournamentEdgeJumps = true;
        Play();
        Runner()->transform().SetPosition({0, landingHeight, farStart + 4.f});
    }
    TournamentBrain* cop = nullptr;
};

TEST_F(EdgeJumpTest, APoliceBotJumpsTheGapToItsTargetAndLandsOnTheMesh) {
    Build(2.f, {8, 1, 20});
    ASSERT_EQ(cop->target(), Runner()) << "any range in a tournament";
    bool prepared = false, jumped = false;
    float jumpAt = 0.f;
    // Stops at the first step where a jump has begun and is over, or after 400 steps, so a bot
    // that never jumps fails the checks below instead of hanging the test.
    for (int i = 0; i < 400 && !(jumped && !cop->isTournamentEdgeJumping()); ++i) {
        Step();
        // Waiting for the jump is a passing state that is gone by the end of the loop, so it has
        // to be remembered as it is seen.
        prepared = prepared || cop->isWaitingForEdgeJump();
        if (!jumped && cop->isTournamentEdgeJumping()) {
            jumped = true;
            jumpAt = engine::Time::TimeSinceStart();
            EXPECT_NEAR(cop->edgeJumpTargetPosition().z, 20.f, 0.8f) << "from the near platform's edge";
        }
    }
    EXPECT_TRUE(prepared);
    ASSERT_TRUE(jumped);
    EXPECT_FALSE(cop->isTournamentEdgeJumping()) << "landed";
    EXPECT_GT(cop->transform().position().z, 22.f) << "on the far platform";
    EXPECT_NEAR(cop->transform().position().y, 1.f, 0.2f);
    // The landing time is not recorded. The takeoff time is earlier, so it gives a lower bound
    // that a cooldown counted from the landing must meet.
    EXPECT_GE(cop->edgeJumpCooldownUntil(), jumpAt + 0.25f) << "cooldown from the landing";
    EXPECT_TRUE(cop->GetComponent<engine::NavMeshAgent>()->isOnNavMesh());
    for (const char* line : {"JUMP_READY", "JUMP_START reason=edge_target", "LAND_SUCCESS"})
        EXPECT_TRUE(
            log().Contains(engine::LogLevel::Info, std::string("[TournamentPoliceJump] ") + "Police#"))
            << line;
    for (const char* line : {"JUMP_READY", "JUMP_START reason=edge_target", "LAND_SUCCESS"})
        EXPECT_TRUE(log().Contains(engine::LogLevel::Info, line)) << line;
}

// Landing platforms beyond the near platform's edge at z 20, one lane each (x), probed along +z.
TEST_F(BotTest, NarrowOrGaplessPlatformsAreNoLanding) {
    // The platforms are 4 m wide around their x, so the lanes cover -14 to -10, -6 to -2 and 2 to
    // 6 without touching, and the near platform, 32 m wide, lies before all three.
    struct Case {
        const char* name;
        float x, gap, depth, height;
        bool landing;
    } cases[] = {
        {"wide and level", -12.f, 2.f, 6.f, 1.f, true},
        {"narrower than the bot needs", -4.f, 2.f, 0.3f, 1.f, false},
        {"no air gap", 4.f, 0.f, 6.f, 1.f, false},
    };
    StartMap(game_test::MapLayout("Lanes"));
    Platform("Near", {0, 0.5f, 10}, {32, 1, 20});
    for (const Case& c : cases)
        Platform(c.name, {c.x, c.height - 0.5f, 20.f + c.gap + c.depth / 2}, {4, 1, c.depth});
    BuildFloor();
    auto* cop = MakeBot<TournamentBrain>(true, {0, 1, 10});
    engine::RaycastHit support;
    // The support is found once, under the bot at x 0. It serves for every lane because the same
    // near platform runs along all of them.
    ASSERT_TRUE(cop->TryGetGroundBelow(true, support));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RaycastHit landing;
        // Each probe starts at z 19.9, just inside the edge at 20. In the first lane it has to
        // find the platform spanning z 22 to 28, while the narrow one spans only 22 to 22.3.
        EXPECT_EQ(cop->TryFindTournamentLandingPlatform(support.collider.Get(), support.point.y,
                                                        {c.x, 1, 19.9f}, {0, 0, 1}, landing),
                  c.landing);
    }
}

TEST_F(EdgeJumpTest, ASupportThatContinuesAheadGivesNoJumpAndQuietDiagnosticsWriteNothing) {
    Build(2.f, {8, 1, 20});
    cop->_debugTournamentEdgeJumps = false;
    cop->transform().SetPosition({0, 1, 5}); // 15 m from the edge: the check 1.2 ahead is supported
    Runner()->transform().SetPosition({0, 1, 12});
    Step(5);
    EXPECT_FALSE(cop->isWaitingForEdgeJump());
    EXPECT_FALSE(cop->TryPrepareTournamentEdgeJumpAtGroundEdge());
    // Drops what was logged while the map was built and during the first steps, so only the next
    // 20 steps are judged.
    log().Clear();
    Step(20);
    EXPECT_FALSE(log().Contains(engine::LogLevel::Info, "[TournamentPoliceJump]"));
}

} // namespace
} // namespace bot_test
