/*
 * Checks tweens that animate a renderer's material colour and alpha and a camera's field of view.
 * Each tween is started on a live component and the engine's clock is moved on, after which the
 * end value or the tween's own state is read.
 */
#include "engine/render/RenderTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class RenderTweensTest : public EngineTest {};

TEST_F(RenderTweensTest, ColourFadeAndFieldOfViewReachTheirEnds) {
    GameObject* box = GameObject::Create("Box");
    auto* renderer = box->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Material>("Standard", "Box"));
    renderer->material()->SetColor(Color::White());
    TweenColor(*renderer, Color::Red(), 0.5f);
    GameObject* eye = GameObject::Create("Eye");
    auto* camera = eye->AddComponent<Camera>();
    TweenFieldOfView(*camera, 40.f, 0.5f);
    // One second is twice the tweens' length, so both have finished and hold their exact end
    // values.
    Advance(1.f);
    EXPECT_EQ(renderer->material()->color(), Color::Red());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.f);

    // Starts from the opaque red left by the first tween, so a red of 1 afterwards shows that only
    // alpha moved.
    TweenFade(*renderer, 0.f, 0.5f);
    Advance(1.f);
    EXPECT_FLOAT_EQ(renderer->material()->color().a, 0.f);
    EXPECT_FLOAT_EQ(renderer->material()->color().r, 1.f) << "a fade keeps the colour";
}

TEST_F(RenderTweensTest, DestroyingTheRendererEndsTheTween) {
    GameObject* box = GameObject::Create("Box");
    auto* renderer = box->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Material>("Standard", "Box"));
    Tween t = TweenFade(*renderer, 0.f, 1.f);
    Step(2);
    // Still running here, so its end below follows from destroying the box.
    EXPECT_TRUE(t.IsActive());
    Destroy(box);
    Step(2);
    EXPECT_FALSE(t.IsActive());
}

} // namespace
} // namespace engine::testing
