#pragma once

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/BonusActivation.h"
#include "game/Bonuses.h"
#include "game/tests/GameFixture.h"
#include "sdk/ads/tests/MarketingFixture.h"

#include <string>
#include <vector>

namespace game_test {

// The game scene with the SDK over the recording stand-ins, and the UI pieces the menus use.
class MenuTest : public GameTestOf<sdk_test::MarketingTest> {
protected:
    // A button with an image and a text child under `parent`.
    static engine::Button* NewButton(engine::GameObject& parent, const std::string& name) {
        engine::GameObject* go = Child(parent, name);
        go->AddComponent<engine::RectTransform>();
        auto* image = go->AddComponent<engine::Image>();
        auto* button = go->AddComponent<engine::Button>();
        button->SetTargetGraphic(image);
        engine::GameObject* label = Child(*go, "Text");
        label->AddComponent<engine::RectTransform>();
        label->AddComponent<engine::Text>()->SetText(name);
        return button;
    }

    // A bonus panel under the home menu with one button per entry of `grants` (chance 10 each).
    Bonuses* AddBonusPanel(const std::vector<GameBonus>& grants, const std::vector<int>& chances = {}) {
        engine::GameObject* panel = Child(home->gameObject(), "Bonuses");
        panel->AddComponent<engine::RectTransform>();
        engine::GameObject* parent = Child(*panel, "bParent");
        for (size_t i = 0; i < grants.size(); ++i) {
            engine::Button* b = NewButton(*parent, "Bonus" + std::to_string(i));
            auto* info = b->gameObject().AddComponent<BonusActivation>();
            info->bonus = grants[i];
            info->chance = i < chances.size() ? chances[i] : 10;
            info->active = Child(b->gameObject(), "Active");
            info->normal = {Child(b->gameObject(), "Normal")};
            info->cops = {Child(b->gameObject(), "Cops")};
        }
        Bonuses* bonuses = panel->AddComponent<Bonuses>();
        bonuses->bParent = &parent->transform();
        bonuses->bNo = NewButton(*panel, "No");
        bonuses->bPlay = NewButton(home->gameObject(), "Play");
        home->bPlay = bonuses->bPlay;
        home->bonuses = bonuses;
        return bonuses;
    }

    // The bonus offered in each slot (None for an empty slot).
    static std::vector<GameBonus> Offered(Bonuses& b) {
        std::vector<GameBonus> out;
        for (int index : b.bonusIndexes) {
            BonusActivation* info = b.InfoAt(index);
            out.push_back(info ? info->bonus : GameBonus::None);
        }
        return out;
    }

    // The number of bonus buttons shown.
    static int ShownButtons(Bonuses& b) {
        int n = 0;
        for (const auto& button : b.buttons())
            n += button && button->gameObject().activeSelf() ? 1 : 0;
        return n;
    }

    // Custom events recorded by the session under `key`.
    int CustomEvents(const std::string& key) {
        int n = 0;
        for (const auto& e : session().GetSession().customEvents)
            n += e.key == key ? 1 : 0;
        return n;
    }
};

} // namespace game_test
