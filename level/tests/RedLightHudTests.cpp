/*
 * Builds a phase banner and its UI parts in code and checks what it shows while a phase runs. The
 * tests drive it through SetPhase, UpdateGreenCountdown and UpdateGreenFade, then read back the
 * label, the colours and the group's alpha. The announcement's own fades also need game time to
 * pass, so the tests that check them advance the clock between calls.
 */
#include "LevelFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/RedGreenLightUI.h"

#include <gtest/gtest.h>

namespace level_test {
namespace {

// The phase banner with its parts on a canvas.
class BannerTest : public LevelTest {
protected:
    BannerTest() {
        StartOn();
        engine::GameObject* canvas = Make("Canvas");
        canvas->AddComponent<engine::Canvas>();
        root = Child(*canvas, "Banner");
        // The root stays inactive while the parts are wired, so the banner is activated only once
        // all its references are set.
        root->SetActive(false);
        banner = root->AddComponent<RedGreenLightUI>();
        engine::GameObject* group = Child(*root, "Announcement");
        banner->announcementGroup = group->AddComponent<engine::CanvasGroup>();
        banner->announcementText = Child(*group, "Label")->AddComponent<engine::Text>();
        banner->announcementIcon = Child(*group, "Icon")->AddComponent<engine::Image>();
        banner->runIcon = Child(*root, "Run")->AddComponent<engine::Image>();
        banner->lightText = Child(*root, "LightText")->AddComponent<engine::Text>();
        root->SetActive(true);
        Step();
    }
    std::string Label() const { return banner->announcementText->text(); }
    float GroupAlpha() const { return banner->announcementGroup->alpha(); }

    engine::GameObject* root = nullptr;
    RedGreenLightUI* banner = nullptr;
};

TEST_F(BannerTest, TheGreenCountOnlyRises) {
    banner->SetPhase(true, "RED LIGHT");
    EXPECT_EQ(Label(), "1");
    EXPECT_FALSE(banner->lightText->enabled()) << "an anchor only";
    EXPECT_TRUE(banner->runIcon->enabled());
    struct Case {
        float remaining;
        const char* label;
    };
    // Going back up to 0.9 after 0.6, and to 1 after 0.3, must leave the label at 2 and 3: the
    // count keeps its highest step within a phase.
    for (const Case c :
         {Case{0.9f, "1"}, Case{0.6f, "2"}, Case{0.9f, "2"}, Case{0.3f, "3"}, Case{1.f, "3"}}) {
        banner->UpdateGreenCountdown(c.remaining);
        EXPECT_EQ(Label(), c.label) << c.remaining;
    }
    EXPECT_EQ(banner->announcementText->color(), banner->countdownTextColor);
}

TEST_F(BannerTest, TheRunIconFadesWithTheGroupAndTheAnnouncementNeverOutshinesIt) {
    banner->SetPhase(true, "RED LIGHT");
    // Lets the fade-in finish first; otherwise the 0.4 read below could be an unfinished fade-in
    // and not the limit set by UpdateGreenFade.
    AdvanceGameTime(0.5);
    EXPECT_NEAR(GroupAlpha(), 1.f, 1e-4f) << "the count faded in";
    banner->UpdateGreenFade(0.4f);
    EXPECT_FLOAT_EQ(banner->runIcon->color().a, 0.4f);
    EXPECT_FLOAT_EQ(GroupAlpha(), 0.4f);
    banner->UpdateGreenFade(0.8f);
    EXPECT_FLOAT_EQ(banner->runIcon->color().a, 0.8f);
    EXPECT_FLOAT_EQ(GroupAlpha(), 0.4f) << "never brighter again";
}

TEST_F(BannerTest, TheRedLabelPopsInHoldsAndFadesOut) {
    banner->SetPhase(false, "RED LIGHT");
    EXPECT_EQ(Label(), "RED LIGHT");
    EXPECT_EQ(banner->announcementText->color(), engine::Color(1.f, 0.08f, 0.08f, 1.f));
    EXPECT_FLOAT_EQ(GroupAlpha(), 1.f) << "pops in at full alpha";
    EXPECT_TRUE(banner->announcementIcon->enabled());
    EXPECT_FALSE(banner->runIcon->enabled());
    AdvanceGameTime(0.6);
    EXPECT_FLOAT_EQ(GroupAlpha(), 1.f) << "held";
    // 0.6 s and 0.3 s make 0.9 s since the phase began, just past the end of the fade-out.
    AdvanceGameTime(0.3);
    EXPECT_FLOAT_EQ(GroupAlpha(), 0.f) << "faded out by 0.83 s";
    EXPECT_NEAR(banner->announcementText->transform().localScale().x, 1.3f, 1e-3f);
}

TEST_F(BannerTest, ThePhaseSurvivesDisableAndEnable) {
    banner->SetPhase(true, "RED LIGHT");
    // Half the time left means step 2. SetPhase is not called again after the re-enable, so the
    // banner has to restore the step from what it kept.
    banner->UpdateGreenCountdown(0.5f);
    banner->SetEnabled(false);
    banner->SetEnabled(true);
    EXPECT_TRUE(banner->isGreenPhase());
    EXPECT_EQ(banner->countdownStep(), 2) << "re-applied from the last remaining fraction";
    EXPECT_TRUE(banner->runIcon->enabled());
}

} // namespace
} // namespace level_test
