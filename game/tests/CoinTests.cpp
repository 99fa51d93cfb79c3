/*
 * Checks picking up a coin by calling its trigger handler directly with colliders that carry
 * different tags, then follows the result into the saved total, the counter label and the effect
 * placed under the game's trash. The fixture builds the scene first, because the effect is
 * registered on the resources manager that BuildScene creates, and adds the counter and the coin
 * afterwards. Time is advanced by hand, so the rise and the removal are checked at chosen moments.
 */
#include "game/tests/GameFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/Coin.h"
#include "game/CoinsDisplay.h"

#include <gtest/gtest.h>

#include <string>

namespace game_test {
namespace {

class Coins : public GameTest {
protected:
    void SetUp() override {
        auto effect = engine::Prefab::Create("PickCoinEffect");
        templates.push_back(effect);
        BuildScene({MapList(MakeMap(MapLayout("Rioter")), false)});
        resources->prefabs.push_back({ResourcesManager::PICK_COIN_EFFECT, effect});
        engine::GameObject* counter = engine::GameObject::Create("CoinUI");
        counterText = Child(*counter, "Digits")->AddComponent<engine::Text>();
        coinUI = counter->AddComponent<CoinsDisplay>();
        game->coinUI = coinUI;
        Step();
        coinGo = engine::GameObject::Create("Coin");
        coinGo->transform().SetPosition({1, 0.5f, 4});
        coinGo->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        coin = coinGo->AddComponent<Coin>();
    }
    engine::Collider& Toucher(const std::string& tag) {
        engine::GameObject* go = engine::GameObject::Create("Toucher");
        go->SetTag(tag);
        return *go->AddComponent<engine::BoxCollider>();
    }
    int EffectsUnderTrash() const {
        int n = 0;
        // rfind with start 0 can match only at the very beginning, so "PickCoinEffect7" would
        // count and "OldPickCoinEffect" would not.
        for (int i = 0; i < game->trash()->childCount(); ++i)
            n += game->trash()->GetChild(i)->gameObject().name().rfind("PickCoinEffect", 0) == 0 ? 1 : 0;
        return n;
    }

    std::vector<std::shared_ptr<engine::Prefab>> templates;
    CoinsDisplay* coinUI = nullptr;
    engine::Text* counterText = nullptr;
    engine::GameObject* coinGo = nullptr;
    Coin* coin = nullptr;
};

TEST_F(Coins, ThePlayerPicksACoinOnceAndItRisesThenGoes) {
    EXPECT_FALSE(coinUI->gameObject().activeSelf()) << "the counter hides itself when it wakes";
    coin->OnTriggerEnter(Toucher("Untagged"));
    EXPECT_EQ(data->GetCoin(), 0);
    EXPECT_EQ(EffectsUnderTrash(), 0);

    coin->OnTriggerEnter(Toucher("Player"));
    coin->OnTriggerEnter(Toucher("Player")); // a second collider of the player in the same 0.15 s
    EXPECT_EQ(data->GetCoin(), 1);
    EXPECT_EQ(counterText->text(), "1");
    ASSERT_EQ(EffectsUnderTrash(), 1);
    EXPECT_EQ(game->trash()->GetChild(0)->position(), engine::Vector3(1, 0.5f, 4));

    // The Ref turns false once the object is destroyed, which the raw coinGo pointer cannot show,
    // so it is tested before coinGo is dereferenced.
    const engine::Ref<engine::GameObject> alive(coinGo);
    Advance(0.12);
    ASSERT_TRUE(alive);
    EXPECT_NEAR(coinGo->transform().position().y, 0.6f, 1e-4f);
    // 0.12 + 0.06 = 0.18 s, which is past the 0.15 s the coin lives after the pickup.
    Advance(0.06);
    EXPECT_FALSE(alive);
}

TEST_F(Coins, CoinSettersWithoutACounterLogAndStillStore) {
    game->coinUI = nullptr;
    data->SetCoin(3);
    EXPECT_EQ(data->GetCoin(), 3);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no coinUI"));
    game->coinUI = coinUI;
    // The 3 stored without a counter is the base here, so the label goes straight to 3 + 1 = 4.
    data->AddCoin();
    EXPECT_EQ(counterText->text(), "4");
}

} // namespace
} // namespace game_test
