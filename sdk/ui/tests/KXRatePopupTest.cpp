/*
 * Runs the rating popup through its outcomes: a low rating, a high rating and closing without one.
 * Presses on the template's buttons drive it, and the tests compare the recorded completions, the
 * opened links and the stored shown and done flags.
 */
#include "sdk/ui/KXRatePopup.h"
#include "engine/core/Application.h"
#include "sdk/storage/ADataManager.h"
#include "sdk/ui/tests/SdkUiFixture.h"

using namespace Karvex::Corevane;
using Karvex::ADataManager;

namespace {

// The popup from its template, placed inactive in the scene as the game does.
class KXRatePopupTest : public sdk_test::SdkUiTest {
protected:
    KXRatePopupTest() {
        // The identifier is set because the store link expected below contains it.
        engine::ApplicationInfo info = engine::Application::Info();
        info.identifier = "com.karvex.riot";
        engine::Application::SetInfo(info);
        auto prefab = engine::Resources::Load<engine::Prefab>("KXRatePopup");
        popup = engine::Instantiate(*prefab->root())->GetComponent<KXRatePopup>();
        popup->onComplete.Add([this](bool rated) { completions.push_back(rated); });
    }
    // A star counts as filled when it shows the popup's filled sprite; j starts at 0.
    bool Filled(int j) const { return popup->_bStars[j].image->sprite() == popup->_iStar; }

    KXRatePopup* popup = nullptr;
    std::vector<bool> completions;
};

TEST_F(KXRatePopupTest, LowRatingOpensTheImprovementWindow) {
    popup->Show();
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_TRUE(KXRatePopup::GetRatePopupShown());
    EXPECT_TRUE(popup->_starsWindow->activeSelf());

    // Index 2 is the third star, so this is a rating of 3. It leads to the improvement window, and
    // completion is not reported until submit is pressed.
    popup->_bStars[2].button->Press();
    EXPECT_TRUE(Filled(0) && Filled(1) && Filled(2));
    EXPECT_FALSE(Filled(3));
    EXPECT_TRUE(popup->_improvementWindow->activeSelf());
    EXPECT_FALSE(popup->_starsWindow->activeSelf());
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(links->opened().empty());

    popup->_bImprovementSubmit->Press();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(KXRatePopup::GetRatePopupDone());
    EXPECT_TRUE(links->opened().empty()) << "only a high rating goes to the store";
}

TEST_F(KXRatePopupTest, HighRatingGoesToTheStoreAndEndsTheOffers) {
    popup->Show();
    // The fourth star is the lowest rating shown here to go to the store; it completes at once,
    // without the improvement window.
    popup->_bStars[3].button->Press();
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(KXRatePopup::GetRatePopupDone());
    EXPECT_FALSE(popup->gameObject().activeSelf());
    ASSERT_EQ(links->opened().size(), 1u);
    EXPECT_EQ(links->opened()[0], "market://details?id=com.karvex.riot");

    popup->Show();
    EXPECT_FALSE(popup->gameObject().activeSelf()) << "rated: never again";
}

TEST_F(KXRatePopupTest, CloseRatesNothingAndShowOnceStopsTheNextOffer) {
    // The argument is a star index, not a count: 1 fills stars 0 and 1.
    popup->Show(1);
    EXPECT_TRUE(Filled(1));
    EXPECT_FALSE(Filled(2));
    popup->_bStarClose->Press();
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_FALSE(KXRatePopup::GetRatePopupDone());

    popup->Show();
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "without showOnce it comes back";
    EXPECT_FALSE(Filled(0)) << "initialValue -1 empties the stars";
    popup->_bStarClose->Press();

    // The popup has been shown before, so with showOnce set this call leaves it hidden and reports
    // no further completion.
    popup->showOnce = true;
    popup->Show();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(completions, (std::vector<bool>{false, false}));
}

} // namespace
