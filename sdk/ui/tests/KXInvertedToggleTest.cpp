/*
 * Checks that a toggle with KXInvertedToggle hides its graphic while on and shows it while off,
 * read from the alpha of the graphic's transition tint. The fixture builds the toggle and its
 * child image by hand, and the tests switch it with and without notification and through
 * deactivation.
 */
#include "sdk/ui/KXInvertedToggle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace Karvex::Corevane;

namespace {

class KXInvertedToggleTest : public engine::testing::EngineTest {
protected:
    KXInvertedToggleTest() {
        engine::GameObject* go = engine::GameObject::Create("Toggle");
        go->AddComponent<engine::RectTransform>();
        toggle = go->AddComponent<engine::Toggle>();
        engine::GameObject* mark = engine::GameObject::Create("Off");
        mark->transform().SetParent(&go->transform());
        mark->AddComponent<engine::RectTransform>();
        graphic = mark->AddComponent<engine::Image>();
        toggle->SetGraphic(graphic);
        // Added last, when the toggle already has its graphic.
        go->AddComponent<KXInvertedToggle>();
    }
    float Alpha() const { return graphic->transitionTint().a; }

    engine::Toggle* toggle = nullptr;
    engine::Image* graphic = nullptr;
};

TEST_F(KXInvertedToggleTest, GraphicShowsTheOffState) {
    Step();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(Alpha(), 0.f) << "on hides the graphic";
    toggle->SetIsOn(false);
    EXPECT_EQ(Alpha(), 1.f) << "off shows it";
    toggle->SetIsOn(true);
    EXPECT_EQ(Alpha(), 0.f);
}

TEST_F(KXInvertedToggleTest, StaysInvertedAfterQuietSetsAndReEnabling) {
    Step();
    // No change event is raised here, so a step runs before the alpha is read, unlike after
    // SetIsOn above.
    toggle->SetIsOnWithoutNotify(false);
    Step();
    EXPECT_EQ(Alpha(), 1.f);
    toggle->gameObject().SetActive(false);
    toggle->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(Alpha(), 1.f);
}

} // namespace
