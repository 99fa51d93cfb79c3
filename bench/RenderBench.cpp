/*
 * Times a complete frame of a made-up round: moving the characters, stepping the engine, drawing,
 * and reading the picture back from an offscreen window. BuildMap and BuildHud fill the scene
 * once, ahead of the timed loop, and BuildMap hands out the characters and the camera that the
 * loop then moves. Without a graphics context the run is skipped before any of this is built.
 * Positions carry over between iterations, so the view travels down the track while it is
 * measured.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/AvatarBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ui/UiDrawer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

// A map-sized course: a 20 x 240 m track, 160 obstacles of mixed shapes and 40 characters, seen by
// a follow camera from behind, as in a round.
void BuildMap(std::vector<engine::GameObject*>& characters, engine::Camera*& camera) {
    using namespace engine;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 70.f;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();

    GameObject* track = PrimitiveMeshes::CreatePrimitive(PrimitiveType::Plane, "Track");
    track->transform().SetLocalScale({2, 1, 24});
    // The scale of 2 by 24 gives the 20 x 240 m named above, and the centre at z 110 makes the
    // track run from z -10 to 230. The last obstacle, at 5 + 159 * 1.4 = 227.6, still stands on
    // it.
    track->transform().SetPosition({0, 0, 110});
    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Cylinder, PrimitiveType::Sphere,
                                    PrimitiveType::Cone};
    for (int i = 0; i < 160; ++i) {
        GameObject* o = PrimitiveMeshes::CreatePrimitive(shapes[i % 4], "Obstacle");
        // Since 7 and 19 share no factor, 19 obstacles in a row take 19 different x values from -9
        // to 9, scattered the same way on every run. Obstacle 3 gets 21 % 19 - 9 = -7 and z 5 + 3
        // * 1.4 = 9.2.
        o->transform().SetPosition(
            {static_cast<float>((i * 7) % 19) - 9.f, 0.5f, 5.f + static_cast<float>(i) * 1.4f});
        o->GetComponent<MeshRenderer>()->material()->SetColor(
            Color::HSVToRGB(static_cast<float>(i % 12) / 12.f, 0.7f, 0.9f));
    }
    for (int i = 0; i < 40; ++i) {
        AvatarDesc d;
        d.bodyColor = Color::HSVToRGB(static_cast<float>(i) / 40.f, 0.8f, 0.9f);
        d.hat = i % 3 == 0;
        if (i % 4 == 0)
            d.accessories.push_back(
                {"Bag", PrimitiveType::Cube, {0, 0.9f, -0.35f}, {0.4f, 0.5f, 0.2f}, {}, Color::Gray()});
        GameObject* a = AvatarBuilder::Build(d, nullptr, "Racer");
        // Eight columns 2 m apart from x -7 to 7, and five rows 3 m apart; the row comes from the
        // integer division, so character 39 stands at x 7, z 12.
        a->transform().SetPosition(
            {static_cast<float>(i % 8) * 2.f - 7.f, 0.f, static_cast<float>(i / 8) * 3.f});
        characters.push_back(a);
    }
}

// The round's HUD on the game's 1248 x 2688 reference layout: a top bar with the level, the
// coins and a timer, a progress bar, a row of power-up icons, a pause button and a hint line.
void BuildHud() {
    using namespace engine;
    GameObject* root = GameObject::Create("HUD");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    // Both anchors take the same point, so the rectangle does not stretch with its parent: size is
    // its full size and pos its offset from that point.
    auto rect = [](Transform& parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent, false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchor);
        rt->SetAnchorMax(anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    };
    auto text = [&](Transform& parent, const char* name, Vector2 anchor, Vector2 pos, const char* s,
                    float size) {
        auto* t = rect(parent, name, anchor, pos, {600, size * 1.4f})->gameObject().AddComponent<Text>();
        t->SetText(s);
        t->SetFontSize(size);
        t->SetAlignment(TextAnchor::MiddleCenter);
        return t;
    };
    Transform& hud = root->transform();
    auto* bar = rect(hud, "TopBar", {0.5f, 1}, {0, -120}, {1200, 200})->gameObject().AddComponent<Image>();
    bar->SetColor({0, 0, 0, 0.45f});
    text(bar->transform(), "Level", {0.5f, 0.5f}, {0, 0}, "LEVEL 12", 72);
    text(bar->transform(), "Coins", {1, 0.5f}, {-220, 0}, "1 250", 60);
    text(bar->transform(), "Timer", {0, 0.5f}, {220, 0}, "0:42", 60);
    auto* track = rect(hud, "Progress", {0.5f, 1}, {0, -300}, {900, 40})->gameObject().AddComponent<Image>();
    track->SetColor({1, 1, 1, 0.3f});
    auto* fill =
        rect(track->transform(), "Fill", {0.5f, 0.5f}, {0, 0}, {900, 40})->gameObject().AddComponent<Image>();
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    // The fill is as large as the bar behind it, and this amount rather than the width sets the
    // progress: 0.6 of 900 shows 540.
    fill->SetFillAmount(0.6f);
    fill->SetColor({1, 0.8f, 0.1f, 1});
    for (int i = 0; i < 4; ++i) {
        auto* icon =
            rect(hud, "PowerUp", {0.5f, 0}, {-300.f + 200.f * static_cast<float>(i), 260}, {160, 160})
                ->gameObject()
                .AddComponent<Image>();
        icon->SetColor(Color::HSVToRGB(static_cast<float>(i) / 4.f, 0.6f, 1.f));
        text(icon->transform(), "Count", {0.5f, 0}, {0, -40}, "x3", 44);
    }
    auto* pause = rect(hud, "Pause", {1, 1}, {-100, -360}, {120, 120})->gameObject().AddComponent<Image>();
    pause->SetColor({1, 1, 1, 0.8f});
    text(hud, "Hint", {0.5f, 0}, {0, 520}, "Swipe to steer, tap to jump over the fences!", 48);
}

void BM_RenderMapFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    // The final 0 keeps a driver already set in the environment, so a run can be pointed at
    // another one. This must come before the window opens for SDL to pick it up.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Engine engine;
    engine::RenderOptions o;
    o.width = width;
    o.height = height;
    engine::RenderSystem* render = nullptr;
    engine::RenderSystem::Create(engine, o, &render);
    if (!render->OpenWindow(true)) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    std::vector<engine::GameObject*> characters;
    engine::Camera* camera = nullptr;
    BuildMap(characters, camera);
    engine::UiDrawer::Install(engine);
    engine::UiScreen::SetSize(static_cast<float>(width), static_cast<float>(height));
    BuildHud();
    engine.Step();
    float t = 0.f;
    for (auto _ : state) {
        // Time advances by a fixed sixtieth per iteration instead of by the clock, so the
        // characters move the same way however slow the machine is.
        t += 1.f / 60.f;
        for (size_t i = 0; i < characters.size(); ++i) {
            engine::Transform& tr = characters[i]->transform();
            const engine::Vector3 p = tr.position();
            tr.SetPosition({p.x + std::sin(t + static_cast<float>(i)) * 0.02f, 0.f, p.z + 0.1f});
        }
        // The camera is placed after the characters have moved, or it would trail them by a frame,
        // and before it turns, because the look direction depends on its position.
        camera->transform().SetPosition(characters[0]->transform().position() + engine::Vector3(0, 6, -9));
        camera->transform().LookAt(characters[0]->transform().position());
        engine.Step();
        render->RenderFrame();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        // Reading one frame back makes the GPU finish it, so the time covers the drawing.
        render->ReadPixels(px, w, h);
        benchmark::DoNotOptimize(px.data());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall time is measured because waiting for the GPU may cost this thread little processor time,
// which CPU time would then leave out. The fps rate uses the same clock.
BENCHMARK(BM_RenderMapFrame)
    ->Args({390, 844})
    ->Args({1080, 2340})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
