/*
 * Keeps one arrow object per rioter and moves it along the screen edge each frame. Reset builds
 * the list when a round starts; Update walks it and lets UpdateArrow hide, place, colour, turn and
 * scale each entry. The optional list is the shared switch: while it is disengaged, Update does
 * nothing. The geometry helpers are static and depend only on their arguments.
 */
#include "game/UIArrows.h"

#include "ai/Bot.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/Game.h"
#include "game/Map.h"
#include "player/Character.h"
#include "player/Player.h"

#include <algorithm>
#include <cmath>

namespace Karvex {

namespace {

// The bot's body colour: its first renderer's material colour (white without one).
engine::Color BotColor(const Bot& bot) {
    // A renderer whose first material slot is empty is skipped, so a later one can supply the
    // colour.
    for (engine::Renderer* r : bot.gameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        const auto& shared = r->sharedMaterials();
        if (!shared.empty() && shared[0])
            return shared[0]->color();
    }
    return engine::Color::White();
}

} // namespace

void UIArrows::Reset() {
    // Dropped first, so that both early returns below leave either no list or a fresh one, never
    // entries of the last round.
    _arrowList.reset();
    engine::Transform& self = transform();
    engine::Transform* trash = GAME ? GAME->trash() : nullptr;
    // Children move out as they are handled, so always take the first one.
    for (int guard = self.childCount(); guard > 0 && self.childCount() > 0; --guard) {
        engine::Transform* child = self.GetChild(0);
        child->gameObject().SetActive(false);
        if (trash)
            child->SetParent(trash, false);
        else
            engine::Destroy(&child->gameObject());
    }
    Map* map = GAME ? GAME->map() : nullptr;
    if (!map || !map->IsCop())
        return;
    // The list is engaged before the template is checked: a cop map without a template has an
    // empty list, while other maps have none.
    _arrowList.emplace();
    if (!arrowPrefab || !arrowPrefab->root()) {
        engine::Log::Error("UIArrows: no arrow template; the rioters get no arrows", this);
        return;
    }
    for (Bot* bot : map->GetBotsAlive()) {
        if (bot == nullptr || bot->type == Unit::UnitTypes::Cop)
            continue;
        engine::GameObject* arrow = engine::Instantiate(*arrowPrefab->root(), &self, false);
        if (!arrow)
            continue; // the copy removed itself as it woke
        arrow->SetName("Rioter Indicator");
        _arrowList->push_back({arrow, bot, arrow->GetComponent<engine::Image>()});
    }
}

// Sends a ray from the centre to the rectangle's border. The angle is measured from straight up,
// so a direction of (0, 1) gives 0 and (1, 0) gives minus a quarter turn.
UIArrows::Placement UIArrows::PlaceOnEdge(float dx, float dy, float cx, float cy) {
    // m is infinite when sin(a) is 0 (straight up or down); the comparisons below rely on that.
    const float a = std::atan2(dy, dx) - engine::Mathf::PI / 2.f;
    const float m = std::cos(a) / -std::sin(a);
    // The cosine is negative when the direction points down, so g selects the bottom edge instead
    // of the top one.
    const float g = std::cos(a) < 0.f ? -1.f : 1.f;
    // This is where the ray meets the top or bottom edge; past cx the side edge is hit first. With
    // half-size (100, 200) and direction (1, 1), m is 1 and x is 200, beyond 100, so the point
    // becomes (100, 100).
    const float x = (cy / m) * g;
    Placement p;
    p.angle = a;
    if (x > cx)
        p.point = {cx, cx * m};
    else if (x < -cx)
        p.point = {-cx, -cx * m};
    else
        p.point = {x, cy * g};
    return p;
}

float UIArrows::ScaleFor(float distance) {
    // The factor is 5 / distance before clamping: 4 units give 1.25, 10 or more give 0.5, and
    // anything nearer than about 3.3 gives 1.5. A distance of 0 takes the maximum and avoids the
    // division.
    const float f = distance > 0.f ? 1.f / (distance * SCALE_DISTANCE_RATIO) : ARROW_MAX_SIZE;
    return std::clamp(f, ARROW_MIN_SIZE, ARROW_MAX_SIZE);
}

bool UIArrows::IsOnScreen(const engine::Camera& camera, const engine::Vector3& world, float margin) {
    // The depth test is needed because a point behind the camera can also project into the 0..1
    // range.
    const engine::Vector3 v = camera.WorldToViewportPoint(world);
    return v.z > 0.f && v.x >= -margin && v.x <= 1.f + margin && v.y >= -margin && v.y <= 1.f + margin;
}

engine::Camera* UIArrows::ArrowCamera() const {
    return engine::Camera::main();
}

float UIArrows::CanvasScale() const {
    const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>(true);
    const float s = canvas ? canvas->scaleFactor() : 0.f;
    // UpdateArrow divides by this value, so a missing canvas or a scale of 0 must not get through.
    return s > 0.f ? s : ScreenScaleH();
}

void UIArrows::Update() {
    if (!_arrowList)
        return;
    Character* character = PLAYER ? PLAYER->character.Get() : nullptr;
    // Only a dead character freezes the arrows; with no player or character at all they keep
    // updating.
    if (character && !character->isAlive())
        return;
    engine::Camera* camera = ArrowCamera();
    if (!camera)
        return;
    for (const Arrow& entry : *_arrowList)
        UpdateArrow(entry, *camera);
}

void UIArrows::UpdateArrow(const Arrow& entry, const engine::Camera& camera) {
    engine::GameObject* arrow = entry.arrow.Get();
    if (!arrow)
        return;
    Bot* bot = entry.bot.Get();
    // The order matters: the bot is tested for null and life before its transform is read.
    const bool hidden =
        !bot || !bot->isAlive() || IsOnScreen(camera, bot->transform().position(), OFFSCREEN_RATIO);
    arrow->SetActive(!hidden);
    if (hidden)
        return;
    const float s = CanvasScale();
    // Half the screen in reference units: 624 pixels at scale 0.5 give 624. A bot projected at
    // pixel 624 then has dx = 1248 - 624 = 624, exactly the right edge.
    const float cx = static_cast<float>(engine::Screen::width()) * 0.5f / s;
    const float cy = static_cast<float>(engine::Screen::height()) * 0.5f / s;
    const engine::Vector3 p = camera.WorldToScreenPoint(bot->transform().position());
    float dx = p.x / s - cx, dy = p.y / s - cy;
    // Projection flips a point behind the camera through the centre; without this the arrow would
    // point away from the bot.
    if (p.z < 0.f) {
        dx = -dx;
        dy = -dy;
    }
    const Placement place = PlaceOnEdge(dx, dy, cx, cy);
    if (entry.image)
        entry.image->SetColor(BotColor(*bot));
    arrow->transform().SetLocalPosition({place.point.x, place.point.y, 0.f});
    arrow->transform().SetLocalRotation(
        engine::Quaternion::Euler(0.f, 0.f, place.angle * engine::Mathf::Rad2Deg));
    Character* character = PLAYER ? PLAYER->character.Get() : nullptr;
    // Without a character the distance counts as 0, which ScaleFor turns into the largest size.
    const float d =
        character ? engine::Vector3::Distance(bot->transform().position(), character->transform().position())
                  : 0.f;
    arrow->transform().SetLocalScale(ARROW_INITIAL_SCALE * ScaleFor(d));
}

void UIArrows::Register(engine::TypeRegistry& r) {
    r.Component<UIArrows>("UIArrows").Field("arrowPrefab", &UIArrows::arrowPrefab);
}

} // namespace Karvex
