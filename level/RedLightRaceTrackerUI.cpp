/*
 * Shows the race as a vertical track with one marker for the player and one for each racer that
 * has a unit. Update is the driver: while a squid map is being played it builds the markers once
 * per map and repositions them every refreshInterval seconds; otherwise it clears and hides them.
 * State changes, enabling and disabling also go through ResetTracker, which forgets the map so
 * that the next playing frame rebuilds from nothing.
 */
#include "level/RedLightRaceTrackerUI.h"

#include "ai/AIController.h"
#include "ai/AIPathHandler.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Map.h"
#include "game/Unit.h"
#include "level/RedLightRaceMarkerUI.h"
#include "player/Character.h"
#include "player/Player.h"

#include <algorithm>

namespace Karvex {

namespace {

// Distance between the racers' columns, in UI units.
constexpr float kColumnSpacing = 18.f;

} // namespace

void RedLightRaceTrackerUI::Awake() {
    KXBehaviour::Awake();
    // The template serves only as a source for copies, so it stays inactive itself.
    if (markerTemplate)
        markerTemplate->gameObject().SetActive(false);
    SetVisible(false);
}

void RedLightRaceTrackerUI::OnEnable() {
    // Checking _subscribedTo prevents a second handler. If there is no game yet, nothing is
    // subscribed, but Update still polls the state.
    if (GAME && !_subscribedTo) {
        _subscribedTo = GAME;
        _stateHandler = GAME->onStateChanged.Add(this, &RedLightRaceTrackerUI::OnStateChanged);
    }
    ResetTracker();
}

void RedLightRaceTrackerUI::OnDisable() {
    // Removes the handler from the game it was added to, which need not be the present GAME.
    if (_subscribedTo)
        _subscribedTo->onStateChanged.Remove(_stateHandler);
    _subscribedTo = nullptr;
    ResetTracker();
}

void RedLightRaceTrackerUI::OnStateChanged(Game::States state) {
    ResetTracker();
    if (state != Game::States::Playing)
        SetVisible(false);
}

void RedLightRaceTrackerUI::SetVisible(bool visible) {
    if (!trackerGroup)
        return;
    // Hides by alpha and leaves the object active; touches pass through in both cases.
    trackerGroup->SetAlpha(visible ? 1.f : 0.f);
    trackerGroup->interactable = false;
    trackerGroup->blocksRaycasts = false;
}

void RedLightRaceTrackerUI::ResetTracker() {
    ClearMarkers();
    _trackedMap = nullptr;
    _refreshTimer = 0.f;
    if (progressImage)
        progressImage->SetFillAmount(0.f);
}

void RedLightRaceTrackerUI::Update() {
    Map* map = GAME ? GAME->map() : nullptr;
    if (map && map->IsSquidMap() && GAME->state() == Game::States::Playing) {
        // The map is stored after ResetTracker, which clears it, and before CreateMarkers, which
        // reads it. It stays stored even when no markers can be made, so that error is logged once
        // per map and not each frame.
        if (_trackedMap.Get() != map) {
            ResetTracker();
            _trackedMap = map;
            CreateMarkers();
        }
        SetVisible(true);
        _refreshTimer -= engine::Time::DeltaTime();
        if (_refreshTimer <= 0.f) {
            _refreshTimer = refreshInterval;
            RefreshMarkers();
        }
        return;
    }
    // A tracked map destroyed by a level build reads as none, but its markers are still there.
    if (_trackedMap || _playerMarker || !_bots.empty())
        ResetTracker();
    SetVisible(false);
}

RedLightRaceMarkerUI* RedLightRaceTrackerUI::NewMarker() {
    // The caller must have checked markerTemplate and markerContainer, which are dereferenced
    // here.
    engine::GameObject* go = engine::Instantiate(markerTemplate->gameObject(), &markerContainer->transform());
    if (!go)
        return nullptr;
    // A copy of the inactive template starts inactive too. Activating it first lets the marker
    // wake and record its sprite before a look is set.
    go->SetActive(true);
    return go->GetComponent<RedLightRaceMarkerUI>();
}

void RedLightRaceTrackerUI::CreateMarkers() {
    Map* map = _trackedMap.Get();
    if (!map)
        return;
    if (!markerTemplate || !markerContainer) {
        engine::Log::Error("[RedLightRaceTrackerUI] \"" + gameObject().name() +
                               "\": markerTemplate or markerContainer is not set; no markers",
                           this);
        return;
    }
    const Character* character = PLAYER ? PLAYER->character.Get() : nullptr;
    if (RedLightRaceMarkerUI* marker = NewMarker()) {
        marker->gameObject().SetName("PlayerMarker");
        marker->SetPlayer(character ? character->color : engine::Color::White());
        _playerMarker = marker;
    }
    // Passing true includes inactive racers, so one that is switched off at the start still gets a
    // marker.
    const std::vector<AIController*> racers = map->GetComponentsInChildren<AIController>(true);
    for (size_t i = 0; i < racers.size(); ++i) {
        AIController* racer = racers[i];
        Unit* unit = racer->GetComponent<Unit>();
        if (!unit)
            unit = racer->GetComponentInChildren<Unit>(true);
        if (!unit)
            continue;
        RedLightRaceMarkerUI* marker = NewMarker();
        if (!marker)
            continue;
        marker->gameObject().SetName("RacerMarker" + std::to_string(i));
        marker->SetAlive();
        BotMarkerState state;
        state.controller = racer;
        state.unit = unit;
        state.marker = marker;
        // The index is the place in the racer list, counting those skipped for having no unit, and
        // it fixes the marker's column.
        state.index = static_cast<int>(i);
        _bots.push_back(state);
    }
    // As the last sibling the player's marker is drawn over the racers'.
    if (_playerMarker)
        _playerMarker->transform().SetAsLastSibling();
    // Makes Update refresh in this same frame, so new markers do not wait a whole interval at the
    // template's position.
    _refreshTimer = 0.f;
}

void RedLightRaceTrackerUI::RefreshMarkers() {
    // SetMarkerPosition reads the container's height, so layout must be current first.
    engine::Canvas::ForceUpdateCanvases();
    Map* map = _trackedMap.Get();
    AIPathHandler* path = map ? map->_AIPathHandler.Get() : nullptr;
    const Character* character = PLAYER ? PLAYER->character.Get() : nullptr;
    if (_playerMarker && character) {
        const float p = path ? path->GetRaceProgressAtPosition(character->transform().position()) : 0.f;
        if (progressImage)
            progressImage->SetFillAmount(p);
        SetMarkerPosition(_playerMarker.Get(), p, 0);
    }
    for (BotMarkerState& bot : _bots) {
        if (!bot.controller || !bot.unit || !bot.marker)
            continue;
        // Dead and finished are final: after either, the look and progress stay frozen and only
        // the position is set again.
        const bool marked = bot.isDead || bot.isFinished;
        // Tested before death, so a racer found both done and dead at one refresh counts as
        // finished.
        if (bot.unit->isDone && !marked) {
            bot.isFinished = true;
            bot.progress = 1.f;
            bot.marker->SetFinished();
        } else if (bot.unit->isAlive() && !marked) {
            bot.progress = bot.controller->GetRaceProgress();
            bot.marker->SetAlive();
        } else if (!bot.unit->isAlive() && !marked) {
            bot.isDead = true;
            bot.progress = bot.controller->GetRaceProgress();
            bot.marker->SetDead();
        }
        // Index 0 is the player's, hence the + 1.
        SetMarkerPosition(bot.marker.Get(), bot.progress, bot.index + 1);
    }
}

void RedLightRaceTrackerUI::SetMarkerPosition(RedLightRaceMarkerUI* marker, float progress, int markerIndex) {
    if (!marker || !marker->rectTransform())
        return;
    const float h = markerContainer ? markerContainer->rect().height : 0.f;
    const float pad = markerEdgePadding;
    // The player keeps the middle column and racers cycle through three: indices 1, 2 and 3 give x
    // = 0, 18 and -18.
    const float x = markerIndex == 0 ? 0.f : static_cast<float>(markerIndex % 3 - 1) * kColumnSpacing;
    const float bottom = -h / 2.f + pad, top = h / 2.f - pad;
    // Measured from the container's centre: with height 400 and padding 20 the track runs from
    // -180 to 180, and progress 0.25 lands at -90.
    const float y = bottom + std::clamp(progress, 0.f, 1.f) * (top - bottom);
    marker->rectTransform()->SetAnchoredPosition({x, y});
}

void RedLightRaceTrackerUI::ClearMarkers() {
    // Destroys the whole game object and not just the component, or the image would stay on the
    // track.
    if (_playerMarker)
        engine::Destroy(&_playerMarker->gameObject());
    _playerMarker = nullptr;
    for (const BotMarkerState& bot : _bots)
        if (bot.marker)
            engine::Destroy(&bot.marker->gameObject());
    _bots.clear();
}

void RedLightRaceTrackerUI::BotMarkerState::Register(engine::TypeRegistry& r) {
    using B = BotMarkerState;
    // A record and not a component, since it is a plain value held in _bots.
    r.Record<B>("RedLightRaceTrackerUI::BotMarkerState")
        .Field("controller", &B::controller)
        .Field("unit", &B::unit)
        .Field("marker", &B::marker)
        .Field("progress", &B::progress)
        .Field("index", &B::index)
        .Field("isDead", &B::isDead)
        .Field("isFinished", &B::isFinished);
}

void RedLightRaceTrackerUI::Register(engine::TypeRegistry& r) {
    using T = RedLightRaceTrackerUI;
    // Only references and settings are registered; markers, timer and tracked map are rebuilt at
    // run time.
    r.Component<T>("RedLightRaceTrackerUI")
        .Field("trackerGroup", &T::trackerGroup)
        .Field("progressImage", &T::progressImage)
        .Field("markerContainer", &T::markerContainer)
        .Field("markerTemplate", &T::markerTemplate)
        .Field("refreshInterval", &T::refreshInterval)
        .Field("markerEdgePadding", &T::markerEdgePadding);
}

} // namespace Karvex
