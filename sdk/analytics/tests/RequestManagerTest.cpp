/*
 * Tests the request queue against an HTTP service whose answers the test controls. The first test
 * answers four posts out of order and steps frame by frame to see which callback runs when; the
 * second shuts the engine down and looks at the session post and the flush that follows it.
 */
#include "sdk/ads/tests/MarketingFixture.h"

using namespace Karvex::Corevane;

namespace {

class RequestManagerTest : public sdk_test::MarketingTest {};

TEST_F(RequestManagerTest, HandsBackOneFinishedRequestPerFrame) {
    auto config = AdsConfig();
    config->activeLogs = KXLogCategories::CVRequests;
    SetBuild(engine::InstallMode::DeveloperBuild, true);
    KXManager* kx = SpawnSdk(config);
    RequestManager& requests = *kx->requestManager.Get();
    // Requests now stay open until Respond or Fail is called with their index, counted from 0 in
    // posting order.
    http->autoRespond = false;
    std::vector<std::string> seen;
    auto record = [&](const std::string& tag) {
        return [&seen, tag](const std::optional<std::string>& reply) {
            seen.push_back(tag + ":" + reply.value_or("<none>"));
        };
    };
    requests.SendPost("https://backend.test/v6/a", R"({"n":1})", record("a"));
    requests.SendPost("https://backend.test/v6/b", R"({"n":2})", record("b"));
    requests.SendPost("https://backend.test/v6/c", R"({"n":3})"); // fire and forget
    requests.SendPost("https://backend.test/v6/d", R"({"n":4})", record("d"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info,
                               R"([Corevane - Request][POST] https://backend.test/v6/a = {"n":1})"));
    Step();
    EXPECT_TRUE(seen.empty());
    // "b" is answered before "a", yet "a" is reported first, because Update scans in posting order
    // and stops after one finished request.
    http->Respond(1, 200, "ok-b");
    http->Fail(0, "Connection refused");
    http->Respond(2, 200, "");
    http->Respond(3, 500, "oops");
    Step();
    EXPECT_EQ(seen, std::vector<std::string>{"a:<none>"});
    EXPECT_TRUE(log().Contains(
        engine::LogLevel::Info,
        "[Corevane - Request][HttpRequest][ERROR] https://backend.test/v6/a Connection refused"));
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"a:<none>", "b:ok-b"}));
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"a:<none>", "b:ok-b", "d:<none>"}))
        << "an HTTP error is a failure too";
    EXPECT_EQ(requests.pendingCallbacks(), 0u);
    // Index 2 is the post without a callback. It takes no turn in the queue, so "d" follows "b" on
    // the very next frame.
    EXPECT_EQ(http->requests()[2]->result(), engine::HttpResult::Success) << "the uncalled one still ran";
    EXPECT_EQ(http->requests()[0]->headers().at("Content-Type"), "application/json");
}

TEST_F(RequestManagerTest, TheSessionIsPostedAtQuitAndTheQuitWaitsBriefly) {
    http->autoRespond = false;
    withSound = false; // its element template must not die inside an explicit shutdown
    SpawnReady();
    engine().Shutdown();
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_NE(http->requests()[0]->body().find("\"session\""), std::string::npos);
    EXPECT_EQ(http->flushes(), 1);
    // The quit may wait for the open post for at most two seconds.
    EXPECT_EQ(http->lastFlushTimeout(), std::chrono::milliseconds(2000));
}

} // namespace
