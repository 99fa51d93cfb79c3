#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"
#include "game/Map.h"

#include <vector>

namespace engine {
class CanvasGroup;
class Image;
class TypeRegistry;
} // namespace engine

namespace Karvex {

class AIController;
class RedLightRaceMarkerUI;
class Unit;

// The red-light race tracker: a vertical bar with one marker for the player and one per racer,
// placed by race progress (bottom to top) and refreshed every `refreshInterval` while playing.
//
// Rules:
// - It shows only in Playing on a red-light map; anywhere else it is hidden and holds no markers.
// - Markers are built on the first Playing frame of a map and cleared on every state change, on a
//   map change and when the tracker is disabled.
// - A racer's marker takes the dead look once, at its progress of death, and the finished look
//   once, at the top; neither changes afterwards.
// - Racers stand in three columns 18 units apart by index; the player's marker is in the middle
//   one and drawn over the others.
class RedLightRaceTrackerUI : public KXBehaviour {
public:
    // One racer's marker and what it last showed.
    struct BotMarkerState {
        engine::Ref<AIController> controller;
        engine::Ref<Unit> unit;
        engine::Ref<RedLightRaceMarkerUI> marker;
        // Shown progress, 0..1.
        float progress = 0.f;
        // The racer's position among the map's racers.
        int index = 0;
        bool isDead = false;
        bool isFinished = false;

        // Declares the serialised fields.
        static void Register(engine::TypeRegistry& r);
    };

    // Editor references.
    engine::Ref<engine::CanvasGroup> trackerGroup;
    // Filled with the player's progress.
    engine::Ref<engine::Image> progressImage;
    // The bar the markers are placed on.
    engine::Ref<engine::RectTransform> markerContainer;
    // Inactive marker cloned for each runner.
    engine::Ref<RedLightRaceMarkerUI> markerTemplate;
    // Seconds between marker refreshes.
    float refreshInterval = 0.05f;
    // UI units kept free at both ends of the bar.
    float markerEdgePadding = 28.f;

    // Shows (alpha 1) or hides (alpha 0); it never takes touches.
    void SetVisible(bool visible);
    // Clears the markers and forgets the tracked map.
    void ResetTracker();
    // Builds the player's marker and one per racer of the tracked map.
    void CreateMarkers();
    // Reads every runner's progress and places the markers.
    void RefreshMarkers();
    // Places `marker` at progress `progress` in the column of marker index `markerIndex` (0: player).
    void SetMarkerPosition(RedLightRaceMarkerUI* marker, float progress, int markerIndex);
    // Destroys every marker.
    void ClearMarkers();
    // Game::onStateChanged's handler: clears; hides unless Playing.
    void OnStateChanged(Game::States state);

    // Inspection.
    const std::vector<BotMarkerState>& bots() const { return _bots; }
    RedLightRaceMarkerUI* playerMarker() const { return _playerMarker.Get(); }
    Map* trackedMap() const { return _trackedMap.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    RedLightRaceMarkerUI* NewMarker();

    std::vector<BotMarkerState> _bots;
    engine::Ref<Map> _trackedMap;
    engine::Ref<RedLightRaceMarkerUI> _playerMarker;
    float _refreshTimer = 0.f;
    engine::Ref<Game> _subscribedTo;
    engine::HandlerId _stateHandler = 0;
};

} // namespace Karvex
