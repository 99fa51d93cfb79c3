/*
 * Drives PanGesture through whole engine frames and checks the exact sequence of state, distance
 * and delta it reports. Each fixture test registers one pan, injects touch events frame by frame
 * and compares the snapshots its listener has collected. Registration comes before the first
 * touch, except where a late registration is the point of the test. The last test leaves the
 * engine out and hands touches straight to a PanRecognizer.
 */
#include "engine/input/PanGesture.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

using E = InputEvent;

// One callback's worth of gesture values. Equality is exact on floats, which works here because
// the touch coordinates are small whole numbers. The stream operator lets a failed vector
// comparison print readable values.
struct Report {
    GestureState state;
    Vector2 distance;
    Vector2 delta;
    friend bool operator==(const Report&, const Report&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Report& r) {
        return os << static_cast<int>(r.state) << " d(" << r.distance.x << "," << r.distance.y << ") v("
                  << r.delta.x << "," << r.delta.y << ")";
    }
};

// A pan registered with the input system's recogniser, recording what it reports.
class PanGestureTest : public testing::EngineTest {
protected:
    InputSystem& input = InputSystem::Of(engine());
    std::shared_ptr<PanGesture> pan;
    std::vector<Report> reports;

    void Register(float minimumDistance) {
        pan = std::make_shared<PanGesture>(minimumDistance);
        // The values are copied out during the callback because one frame can raise several
        // updates, and the gesture itself holds only the latest.
        pan->stateUpdated.Add([this](PanGesture& g) {
            reports.push_back({g.state(), {g.DistanceX(), g.DistanceY()}, {g.DeltaX(), g.DeltaY()}});
        });
        input.gestures().AddGesture(pan);
    }
    // All events given are queued before the single Step, so they belong to the same frame. With
    // no events the frame just passes, which shows that an idle finger reports nothing.
    void Frame(std::vector<E> events = {}) {
        for (const E& e : events)
            input.Inject(e);
        Step();
    }
};

constexpr auto B = GestureState::Began;
constexpr auto X = GestureState::Executing;
constexpr auto End = GestureState::Ended;

// Distance runs from the touch-down point and delta from the previous report. The move to (115,
// 95) is (15, -5) from the start at (100, 100) but only (5, -5) from (110, 100).
TEST_F(PanGestureTest, ZeroThresholdBeginsOnDownAndReportsEveryMove) {
    Register(0.f);
    Frame({E::TouchDown(0, {100, 100})});
    Frame({E::TouchMove(0, {110, 100})});
    Frame(); // held still: nothing
    Frame({E::TouchMove(0, {115, 95})});
    Frame({E::TouchUp(0, {115, 95})});
    const std::vector<Report> expected = {
        {B, {0, 0}, {0, 0}},
        {X, {10, 0}, {10, 0}},
        {X, {15, -5}, {5, -5}},
        {End, {15, -5}, {0, 0}},
    };
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(pan->state(), End);
    EXPECT_FALSE(pan->canceled());
}

// Down and up arrive within one frame, yet both Began and Ended must come through. No Executing
// report appears between them because the position never changed.
TEST_F(PanGestureTest, TouchWithoutMovingGivesDownAndUpOnly) {
    Register(0.f);
    Frame({E::TouchDown(0, {5, 5}), E::TouchUp(0, {5, 5})});
    Frame();
    const std::vector<Report> expected = {{B, {0, 0}, {0, 0}}, {End, {0, 0}, {0, 0}}};
    EXPECT_EQ(reports, expected);
}

// The finger lifts at (0, 8) with no move event before it. That last stretch must come as an
// Executing report in the same frame, so that Ended can carry a zero delta and the deltas still
// add up to the distance.
TEST_F(PanGestureTest, LiftMovementIsReportedBeforeTheEnd) {
    Register(0.f);
    Frame({E::TouchDown(0, {0, 0})});
    Frame({E::TouchUp(0, {0, 8})});
    const std::vector<Report> expected = {{B, {0, 0}, {0, 0}}, {X, {0, 8}, {0, 8}}, {End, {0, 8}, {0, 0}}};
    EXPECT_EQ(reports, expected);
}

// At (12, 0) the pan is 12 px out and stays silent. At (12, 16) the length is sqrt(144 + 256) =
// 20, so reaching the threshold exactly is enough. Began then has a zero delta, and an Executing
// report in the same frame delivers the withheld (12, 16). Adding (-10, 14) gives the final (2,
// 30).
TEST_F(PanGestureTest, ThresholdDelaysTheStartAndDeltasAddUpToTheDistance) {
    Register(20.f);
    Frame({E::TouchDown(0, {0, 0})});
    Frame({E::TouchMove(0, {12, 0})});
    EXPECT_TRUE(reports.empty()) << "below the threshold";
    Frame({E::TouchMove(0, {12, 16})}); // 20 px from the start
    Frame({E::TouchMove(0, {2, 30})});
    Frame({E::TouchUp(0, {2, 30})});
    const std::vector<Report> expected = {
        {B, {12, 16}, {0, 0}},
        {X, {12, 16}, {12, 16}},
        {X, {2, 30}, {-10, 14}},
        {End, {2, 30}, {0, 0}},
    };
    EXPECT_EQ(reports, expected);
}

// The finger gets about 14 px away, short of 50, so the lift yields a single Failed report and no
// Began or Ended.
TEST_F(PanGestureTest, LiftBeforeTheThresholdFailsWithoutBeginning) {
    Register(50.f);
    Frame({E::TouchDown(0, {0, 0})});
    Frame({E::TouchMove(0, {10, 10})});
    Frame({E::TouchUp(0, {10, 10})});
    // ASSERT stops the test here on a wrong count, before reports[0] is read.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].state, GestureState::Failed);
    // The next touch starts afresh.
    reports.clear();
    Frame({E::TouchDown(1, {0, 0})});
    Frame({E::TouchMove(1, {0, 60})});
    // The 60 px move passes the threshold in one go and gives two reports, Began and then
    // Executing.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].state, B);
}

// Cancelling gives the same Ended state as a lift, so a listener that cleans up on Ended needs no
// extra case. Only canceled() tells the two apart.
TEST_F(PanGestureTest, CanceledTouchStillEndsThePan) {
    Register(0.f);
    Frame({E::TouchDown(0, {0, 0})});
    Frame({E::TouchMove(0, {4, 0})});
    Frame({E::CancelAll()});
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports.back().state, End);
    EXPECT_TRUE(pan->canceled());
}

// Finger 1 lands while finger 0 is panning and stays down after it lifts. Its moves must not leak
// into the distance, and being left over must not start a new pan.
TEST_F(PanGestureTest, FollowsTheFirstFingerOnly) {
    Register(0.f);
    Frame({E::TouchDown(0, {0, 0})});
    Frame({E::TouchDown(1, {50, 50}), E::TouchMove(0, {3, 0})});
    Frame({E::TouchMove(1, {90, 90})});
    Frame({E::TouchUp(0, {3, 0})});
    Frame({E::TouchMove(1, {99, 99})});
    const std::vector<Report> expected = {{B, {0, 0}, {0, 0}}, {X, {3, 0}, {3, 0}}, {End, {3, 0}, {0, 0}}};
    EXPECT_EQ(reports, expected) << "the second finger neither moves nor restarts the pan";
}

// The pan has to see the touch begin. Here the down event is processed before registration, so
// later moves and the lift give no report, not even Failed.
TEST_F(PanGestureTest, FingerAlreadyDownWhenRegisteredIsNotAPan) {
    Frame({E::TouchDown(0, {0, 0})});
    Register(0.f);
    Frame({E::TouchMove(0, {30, 0})});
    Frame({E::TouchUp(0, {30, 0})});
    EXPECT_TRUE(reports.empty());
}

// The second listener removes the gesture from inside its own callback. The Executing report is
// still recorded, later touches are not, and the state falls back to Possible. The fixture's
// shared pointer keeps the gesture alive for the checks after removal.
TEST_F(PanGestureTest, ListenerMayRemoveItsGestureMidPan) {
    Register(0.f);
    pan->stateUpdated.Add([this](PanGesture& g) {
        if (g.state() == X)
            input.gestures().RemoveGesture(&g);
    });
    Frame({E::TouchDown(0, {0, 0})});
    Frame({E::TouchMove(0, {1, 0})});
    Frame({E::TouchMove(0, {2, 0})});
    Frame({E::TouchUp(0, {2, 0})});
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].state, X);
    EXPECT_FALSE(input.gestures().HasGesture(pan.get()));
    EXPECT_EQ(pan->state(), GestureState::Possible);
}

// Adding the same gesture twice or adding null leaves the count at 1, and a single Began touch
// raises one update rather than two. After removal, a move of the same finger no longer reaches
// the listener.
TEST(PanRecognizerTest, RegistersOnceAndDropsRemovedGestures) {
    PanRecognizer recognizer;
    auto pan = std::make_shared<PanGesture>();
    recognizer.AddGesture(pan);
    recognizer.AddGesture(pan);
    recognizer.AddGesture(nullptr);
    EXPECT_EQ(recognizer.gestureCount(), 1);
    int updates = 0;
    pan->stateUpdated.Add([&](PanGesture&) { ++updates; });
    recognizer.Process({Touch{0, {0, 0}, {0, 0}, {0, 0}, 0.f, TouchPhase::Began}});
    EXPECT_EQ(updates, 1);
    recognizer.RemoveGesture(pan.get());
    recognizer.Process({Touch{0, {5, 0}, {0, 0}, {5, 0}, 0.f, TouchPhase::Moved}});
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(recognizer.gestureCount(), 0);
}

} // namespace
} // namespace engine
