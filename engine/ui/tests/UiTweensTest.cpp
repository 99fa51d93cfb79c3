/*
 * Runs the UI tween shortcuts on live components and steps the engine clock to see their effect.
 * One test lets several tweens finish and compares end values; the other stops a fade halfway,
 * then destroys the target of a second one.
 */
#include "UiFixture.h"

#include "engine/core/ObjectOps.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace engine::testing {
namespace {

TEST_F(UiTest, ShortcutsReachTheirEndValues) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.transform(), "Icon", {0, 0}, {10, 10});
    RectTransform& rt = *image.GetComponent<RectTransform>();
    auto* group = canvas.gameObject().AddComponent<CanvasGroup>();
    auto* slider = image.gameObject().AddComponent<Slider>();
    // Makes room for the target value of 6 used below.
    slider->SetMaxValue(10.f);
    float heard = 0.f;
    // Reading the value through the listener shows that the tween also notifies, not just that it
    // stores a number.
    slider->onValueChanged.AddListener([&](float v) { heard = v; });
    TweenAnchorPosX(rt, -90.f, 0.5f);
    TweenColor(image, Color(1, 0, 0, 1), 0.5f);
    TweenFade(*group, 0.f, 0.5f);
    TweenFillAmount(image, 0.25f, 0.5f);
    TweenValue(*slider, 6.f, 0.5f).SetUpdate(true);
    Advance(1.0);
    EXPECT_NEAR(rt.anchoredPosition().x, -90.f, 1e-3f);
    EXPECT_EQ(image.color(), Color(1, 0, 0, 1));
    EXPECT_NEAR(group->alpha(), 0.f, 1e-5f);
    EXPECT_NEAR(image.fillAmount(), 0.25f, 1e-5f);
    EXPECT_NEAR(heard, 6.f, 1e-5f);
}

TEST_F(UiTest, KillByTargetStopsTextFadesAndDestroyedTargetsAreSafe) {
    Canvas& canvas = MakeCanvas();
    auto* text = MakeBox(canvas.transform(), "Label", {0, 0}, {10, 10}).gameObject().AddComponent<Text>();
    TweenFade(*text, 0.f, 1.f);
    Advance(0.25);
    EXPECT_GT(Tweens::KillTweensOf(text), 0);
    const float alpha = text->color().a;
    Advance(0.5);
    // Exact equality is intended: after the kill nothing may write the colour again.
    EXPECT_EQ(text->color().a, alpha);

    bool completed = false;
    TweenFade(*text, 0.f, 1.f).OnComplete([&] { completed = true; });
    DestroyImmediate(&text->gameObject());
    // Runs past the one-second fade, so a surviving tween would have called back by now.
    Advance(1.5);
    EXPECT_FALSE(completed);
}

} // namespace
} // namespace engine::testing
