/*
 * Draws the simulated mediation's ads over the UI and closes the full-screen one on a tap or
 * Escape. Install registers one system and hands its Draw to the UI drawer; PostLateUpdate reads
 * the input. Both ask mediation() afresh and do nothing when the engine runs another kind of
 * mediation. No ad state is kept here: what shows, and when it closes, is read from the mediation,
 * and CloseButton gives drawing and tap test the same rectangle.
 */
#include "app/AdOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/ui/UiDrawList.h"
#include "engine/render/ui/UiDrawer.h"
#include "engine/services/AppServices.h"
#include "engine/services/SimulatedMediation.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace app {

namespace {

// One line of text centred on `centreX`, its top at `top`.
void CenteredLine(engine::UiDrawList& list, const std::string& text, float centreX, float top,
                  float pixelHeight, const engine::Color& color) {
    // MeasureWidth takes a font size, not a pixel height, so the height is divided by the pixels
    // that size 1 gives. If size 1 is 1.25 px tall, a 50 px line is measured at size 40.
    const engine::Font& font = *engine::Font::Default();
    const float unit = font.PixelHeightForSize(1.f);
    const float width = font.MeasureWidth(text, unit > 0.f ? pixelHeight / unit : pixelHeight);
    list.AddLine(text, {centreX - width * 0.5f, top}, pixelHeight, color, font);
}

} // namespace

AdOverlay& AdOverlay::Install(engine::Engine& engine) {
    if (auto* existing = engine.GetSystem<AdOverlay>())
        return *existing;
    AdOverlay* overlay = engine.AddSystem(std::make_unique<AdOverlay>(engine));
    // The callback keeps a bare pointer, so the overlay must live as long as the drawer can call
    // it.
    engine::UiDrawer::Install(engine).AddOverlay(
        [overlay](engine::UiDrawList& list, int w, int h) { overlay->Draw(list, w, h); });
    return *overlay;
}

engine::SimulatedMediation* AdOverlay::mediation() const {
    return dynamic_cast<engine::SimulatedMediation*>(&engine::AppServices::Of(engine_).mediation());
}

// A banner alone does not count as covering.
bool AdOverlay::covering() const {
    const engine::SimulatedMediation* m = mediation();
    return m && m->showing().has_value();
}

engine::Rect AdOverlay::CloseButton(int width, int height) {
    const float w = static_cast<float>(width);
    // The side is 12% of the shorter edge, but at least 44 px. A 1080 x 1920 frame gives 129.6 px,
    // with x at about 911.5.
    const float side = std::max(44.f, std::min(w, static_cast<float>(height)) * 0.12f);
    const float margin = side * 0.3f;
    return {w - margin - side, margin, side, side};
}

float AdOverlay::BannerHeight(int height) {
    return std::max(50.f, static_cast<float>(height) * 0.06f);
}

void AdOverlay::Draw(engine::UiDrawList& list, int width, int height) const {
    const engine::SimulatedMediation* m = mediation();
    if (!m)
        return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (m->bannerVisible()) {
        const float bh = BannerHeight(height);
        list.AddRect({0.f, h - bh, w, bh}, {0.96f, 0.8f, 0.2f, 1.f});
        CenteredLine(list, "Banner ad", w * 0.5f, h - bh * 0.75f, bh * 0.5f, {0.1f, 0.1f, 0.1f, 1.f});
    }
    const auto& ad = m->showing();
    if (!ad)
        return;
    list.AddRect({0.f, 0.f, w, h}, {0.02f, 0.02f, 0.06f, 0.94f});
    const float line = std::max(14.f, h * 0.03f);
    const engine::Color light{0.92f, 0.92f, 0.95f, 1.f};
    CenteredLine(list, ad->rewarded ? "Rewarded video" : "Interstitial ad", w * 0.5f, h * 0.4f, line * 1.4f,
                 light);
    CenteredLine(list, ad->info.adUnitId, w * 0.5f, h * 0.4f + line * 2.f, line * 0.8f,
                 {0.6f, 0.6f, 0.7f, 1.f});
    std::string countdown = "Close it with the X";
    // A negative closesAt means the ad has no timed end and waits for the X. Otherwise the time
    // left is rounded up, so 2.1 s reads as 3, and a moment already past reads as 0.
    if (ad->closesAt >= 0.0) {
        const double left = std::max(0.0, ad->closesAt - engine::Time::UnscaledTimePrecise());
        countdown = "Closes in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    }
    CenteredLine(list, countdown, w * 0.5f, h * 0.4f + line * 3.5f, line, light);
    const engine::Rect button = CloseButton(width, height);
    list.AddRect(button, {0.85f, 0.85f, 0.88f, 1.f});
    CenteredLine(list, "X", button.center().x, button.y + button.height * 0.2f, button.height * 0.6f,
                 {0.05f, 0.05f, 0.08f, 1.f});
}

void AdOverlay::PostLateUpdate() {
    engine::SimulatedMediation* m = mediation();
    if (!m || !m->showing())
        return;
    bool close = engine::Input::GetKeyDown(engine::KeyCode::Escape);
    const int w = engine::Screen::width(), h = engine::Screen::height();
    const engine::Rect button = CloseButton(w, h);
    // The loop ends at the first hit; without the !close test a later touch would overwrite it.
    for (int i = 0; i < engine::Input::touchCount() && !close; ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        // Touches count from the bottom-left; the button from the top-left.
        close = t.phase == engine::TouchPhase::Began &&
                button.Contains({t.position.x, static_cast<float>(h) - t.position.y});
    }
    if (close)
        m->CloseAd();
}

} // namespace app
