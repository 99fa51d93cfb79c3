/*
 * Checks that an exception from script code is logged with the name of the callee and its owner
 * and doesn't stop the frame. Ticker raises an event from Update, and Faulty throws from a member
 * handler, a routine, a wait predicate or a timed call. The last test calls RunGuarded directly
 * for its return value, heading and log context.
 */
#include "engine/core/Guarded.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/testing/EngineTest.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Not a std::exception: only a catch-all guard stops it.
struct Oddball {};

// Raises the test's event from Update and counts its frames.
class Ticker : public Script {
public:
    Event<> tick;
    int updates = 0;
    void Update() override {
        ++updates;
        tick.Raise();
    }
};

// Throws an Oddball from whichever entry point a case uses.
class Faulty : public Script {
public:
    int handled = 0;
    void OnTick() {
        ++handled;
        throw Oddball{};
    }
    void DestroysItselfThenThrows() {
        DestroyImmediate(&gameObject());
        throw Oddball{};
    }
    Routine Breaks() {
        // The wait moves the throw out of StartRoutine, which runs the routine up to this point,
        // into the resume of a later frame.
        co_await NextFrame();
        throw Oddball{};
    }
    Routine WaitsOnABadPredicate() {
        co_await WaitUntil([]() -> bool { throw Oddball{}; });
    }
};

class GuardedTest : public EngineTest {
protected:
    GuardedTest() {
        ticker = GameObject::Create("Clock")->AddComponent<Ticker>();
        faulty = GameObject::Create("Crate")->AddComponent<Faulty>();
    }
    Ticker* ticker = nullptr;
    Faulty* faulty = nullptr;
};

TEST_F(GuardedTest, NonStdExceptionsAreLoggedWithCalleeAndOwnerAndTheFrameGoesOn) {
    struct Case {
        const char* name;
        std::function<void(Ticker&, Faulty&)> arrange;
        const char* logged;
    };
    const Case cases[] = {
        {"event member handler", [](Ticker& t, Faulty& f) { t.tick.Add(&f, &Faulty::OnTick); },
         "Exception in event handler of Faulty on 'Crate': unknown exception"},
        {"routine", [](Ticker&, Faulty& f) { f.StartRoutine(f.Breaks()); },
         "Exception in routine of Faulty on 'Crate': unknown exception"},
        {"routine wait predicate", [](Ticker&, Faulty& f) { f.StartRoutine(f.WaitsOnABadPredicate()); },
         "Exception in routine wait predicate of Faulty on 'Crate': unknown exception"},
        {"timed call", [](Ticker&, Faulty& f) { f.Invoke("Boom", 0.f, [] { throw Oddball{}; }); },
         "Exception in Invoke(\"Boom\") of Faulty on 'Crate': unknown exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise a message from an earlier case could satisfy the check.
        log().Clear();
        c.arrange(*ticker, *faulty);
        const int before = ticker->updates;
        // The event handler throws in each of the three frames, while the routines and the timed
        // call end with their first exception.
        Step(3);
        EXPECT_TRUE(log().Contains(LogLevel::Error, c.logged));
        EXPECT_EQ(ticker->updates, before + 3) << "later frames still run";
        // Drops the event handler, which would go on throwing in the cases that follow.
        ticker->tick.RemoveAll();
    }
}

TEST_F(GuardedTest, OtherHandlersOfTheRaiseStillRunAfterAThrow) {
    int after = 0;
    ticker->tick.Add(faulty, &Faulty::OnTick);
    ticker->tick.Add([&after] { ++after; });
    Step(2);
    // Two frames, two throws: the handler stays subscribed after an exception.
    EXPECT_EQ(faulty->handled, 2);
    EXPECT_EQ(after, 2);
}

TEST_F(GuardedTest, AFunctionHandlerWithoutOwnerIsNamedByItsCallee) {
    ticker->tick.Add([] { throw std::runtime_error("no owner"); });
    Step();
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Exception in event handler: no owner"));
}

TEST_F(GuardedTest, AHandlerThatDestroysItsOwnerBeforeThrowingIsLoggedWithoutReadingIt) {
    // Type and object name can't be read for the message once the owner is gone, so the text says
    // that instead.
    ticker->tick.Add(faulty, &Faulty::DestroysItselfThenThrows);
    Step();
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Exception in event handler (its owner was destroyed during "
                                                "the call): unknown exception"));
    // The handler went with its owner, so this frame raises an event without handlers.
    Step();
    EXPECT_EQ(ticker->updates, 2);
}

TEST_F(GuardedTest, AHeadingReplacesTheOpeningAndTheOwnerIsTheLogContext) {
    EXPECT_TRUE(RunGuarded("fine", faulty, [] {}));
    EXPECT_FALSE(
        RunGuarded({.callee = "end callback", .owner = faulty, .heading = "[Shop] Error during end callback"},
                   [] { throw std::runtime_error("menu gone"); }));
    const std::vector<LogEntry> entries = log().entries();
    ASSERT_FALSE(entries.empty());
    const LogEntry& e = entries.back();
    // The heading stands in for the whole part that names callee, type and object; just the colon
    // and the error text are added.
    EXPECT_EQ(e.message, "[Shop] Error during end callback: menu gone");
    // The context is named after the game object, not after the script type.
    EXPECT_EQ(e.contextName, "Crate");
    EXPECT_EQ(e.contextId, faulty->GetInstanceID());
}

} // namespace
} // namespace engine::testing
