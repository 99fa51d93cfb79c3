/*
 * Checks how Event treats its handlers: order, removal by id or by member function, changes made
 * while a raise is running, exceptions, and the end of an owner or of the event itself. Handlers
 * made by Named append their name and the raised value to calls, so the list shows which ran, in
 * what order and with what.
 */
#include "engine/core/Event.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Script.h"
#include "engine/testing/EngineTest.h"

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class EventTest : public EngineTest {
protected:
    std::vector<std::string> calls;
    std::function<void(int)> Named(std::string name) {
        return [this, name](int v) { calls.push_back(name + std::to_string(v)); };
    }
};

TEST_F(EventTest, HandlersRunInSubscriptionOrderAndRemoveById) {
    Event<int> e;
    EXPECT_FALSE(e.HasSubscribers());
    e.Add(Named("a"));
    const HandlerId b = e.Add(Named("b"));
    e.Add(Named("c"));
    e.Raise(1);
    e.Remove(b);
    e(2);
    EXPECT_THAT(calls, ElementsAre("a1", "b1", "c1", "a2", "c2"));
    e.RemoveAll();
    EXPECT_FALSE(e.HasSubscribers());
}

TEST_F(EventTest, AddingAndRemovingDuringRaiseIsDefined) {
    Event<int> e;
    // Declared first because the handler captures it by reference; the id is known only after the
    // second Add, which still comes before the raise.
    HandlerId second = 0;
    e.Add([&](int v) {
        calls.push_back("first" + std::to_string(v));
        e.Remove(second);      // not yet run: must not run
        e.Add(Named("added")); // runs from the next raise
    });
    second = e.Add(Named("second"));
    e.Add([&](int v) {
        calls.push_back("self" + std::to_string(v));
        e.RemoveAll(); // removing everything, itself included, mid-raise
    });
    e.Raise(1);
    // The second handler was removed before its turn, and the added one joined too late for this
    // raise and was then dropped by RemoveAll.
    EXPECT_THAT(calls, ElementsAre("first1", "self1"));
    EXPECT_FALSE(e.HasSubscribers());
}

TEST_F(EventTest, ThrowingHandlerIsLoggedAndOthersStillRun) {
    Event<> e;
    e.Add([] { throw std::runtime_error("handler broke"); });
    e.Add([&] { calls.push_back("after"); });
    e.Raise();
    EXPECT_THAT(calls, ElementsAre("after"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "handler broke"));
}

class Listener : public Script {
public:
    void OnValue(int v) { values.push_back(v); }
    // Negated, so a value that came through the wrong member shows up as -3.
    void OnOther(int v) { values.push_back(-v); }
    std::vector<int> values;
};

TEST_F(EventTest, MemberHandlersHaveIdentityAndDropWhenTheOwnerIsDestroyed) {
    Event<int> e;
    Listener* l = GameObject::Create()->AddComponent<Listener>();
    e.Add(l, &Listener::OnValue);
    e.Add(l, &Listener::OnOther);
    e.Remove(l, &Listener::OnOther);
    e.Raise(3);
    EXPECT_THAT(l->values, ElementsAre(3));
    // No Remove is called here: the owner's end alone has to empty the event.
    DestroyImmediate(&l->gameObject());
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise(4); // must not touch the destroyed listener
}

TEST_F(EventTest, CopyingYieldsAnEmptyEventAndAHandlerMayDestroyTheEvent) {
    Event<int> e;
    e.Add(Named("a"));
    Event<int> copy(e);
    EXPECT_FALSE(copy.HasSubscribers());
    auto owned = std::make_unique<Event<int>>();
    // The event dies inside its own Raise, which then must neither touch it nor call the next
    // handler.
    owned->Add([&](int) { owned.reset(); });
    owned->Add(Named("never"));
    owned->Raise(1);
    EXPECT_TRUE(calls.empty());
}

} // namespace
} // namespace engine::testing
