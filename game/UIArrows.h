#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Image;
class Prefab;
} // namespace engine

namespace Karvex {

class Bot;

// The off-screen rioter arrows of a cop round: one arrow per rioter bot, at the screen edge in
// the bot's direction, turned toward it and scaled by its distance to the player.
//
// Rules:
// - Positions are in the canvas's reference units: the projected pixel point is divided by the
//   canvas scale factor before the screen centre is subtracted, so any screen size gives the
//   same placement as 1248 x 2688.
// - A bot behind the camera mirrors its direction. Dead or on-screen bots hide their arrow.
// - While the player's character is dead the arrows keep their last state.
// - Outside cop maps there is no list and nothing is drawn.
class UIArrows : public KXBehaviour {
public:
    static constexpr float ARROW_MIN_SIZE = 0.5f;
    static constexpr float ARROW_MAX_SIZE = 1.5f;
    static constexpr float SCALE_DISTANCE_RATIO = 0.2f;
    static inline const engine::Vector3 ARROW_INITIAL_SCALE{1.f, 1.f, 1.f};
    static constexpr float OFFSCREEN_RATIO = 0.025f;

    // One arrow (an image) instanced per rioter bot.
    std::shared_ptr<engine::Prefab> arrowPrefab;

    // One arrow of the round.
    struct Arrow {
        engine::Ref<engine::GameObject> arrow;
        engine::Ref<Bot> bot;
        engine::Ref<engine::Image> image;
    };
    // Where an arrow goes: its point on the edge rectangle and its turn in radians.
    struct Placement {
        engine::Vector2 point;
        float angle = 0.f;
    };

    // The arrows of the current round (none outside cop maps).
    const std::optional<std::vector<Arrow>>& arrowList() const { return _arrowList; }

    // Rebuilds the arrows for the round that starts (called when Playing starts).
    void Reset();
    // The edge point and angle for a direction (dx, dy) from the centre, on a rectangle of
    // half-size (cx, cy), in reference units.
    static Placement PlaceOnEdge(float dx, float dy, float cx, float cy);
    // The scale factor for a bot `distance` units from the player.
    static float ScaleFor(float distance);
    // Whether `world` lies inside the camera's view widened by `margin` (viewport units), in front.
    static bool IsOnScreen(const engine::Camera& camera, const engine::Vector3& world, float margin);

    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void UpdateArrow(const Arrow& entry, const engine::Camera& camera);
    engine::Camera* ArrowCamera() const;
    float CanvasScale() const;

    std::optional<std::vector<Arrow>> _arrowList;
};

} // namespace Karvex
