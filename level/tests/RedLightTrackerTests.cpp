/*
 * Checks a race tracker that shows the player and the racers as markers on a vertical bar. The
 * fixture builds the tracker beside a map with a straight route, so a test can set a progress
 * simply by placing a body at some z. It then lets a refresh pass and compares the marker's
 * position with the one computed by YOf. The remaining tests change the game state, the map or the
 * tracker's enabled flag and count the marker objects, to check when markers are made and cleared.
 */
#include "LevelFixture.h"
#include "ai/AIController.h"
#include "ai/AIPathHandler.h"
#include "engine/assets/Sprite.h"
#include "engine/spline/SplineContainer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Unit.h"
#include "level/RedLightRaceMarkerUI.h"
#include "level/RedLightRaceTrackerUI.h"

#include <gtest/gtest.h>

namespace level_test {
namespace {

constexpr float kBarHeight = 1000.f;
constexpr float kRouteLength = 100.f;

// The tracker on its own canvas beside the game scene, and a straight route from z 0 to z 100 on
// the map, so that a runner's progress is its z / 100.
class TrackerTest : public LevelTest {
protected:
    // Assembles the tracker under an inactive root and gives the map its type, route and racers
    // before activating it. Tests still have to call Play, because markers appear only in the
    // Playing state.
    void Build(int racers) {
        StartOn();
        engine::GameObject* canvas = Make("TrackerCanvas");
        canvas->AddComponent<engine::Canvas>();
        root = Child(*canvas, "Tracker");
        root->SetActive(false);
        root->AddComponent<engine::RectTransform>();
        tracker = root->AddComponent<RedLightRaceTrackerUI>();
        tracker->trackerGroup = root->AddComponent<engine::CanvasGroup>();
        engine::GameObject* bar = Child(*root, "Bar");
        auto* barRect = bar->AddComponent<engine::RectTransform>();
        barRect->SetSizeDelta({60.f, kBarHeight});
        tracker->markerContainer = barRect;
        tracker->progressImage = Child(*bar, "Progress")->AddComponent<engine::Image>();
        engine::GameObject* templ = Child(*bar, "MarkerTemplate");
        templ->AddComponent<engine::RectTransform>();
        marker = templ->AddComponent<RedLightRaceMarkerUI>();
        marker->markerImage = templ->AddComponent<engine::Image>();
        marker->stateIcon = Child(*templ, "State")->AddComponent<engine::Image>();
        // The two sprites have no texture and differ only as objects, which is enough because the
        // tests compare the pointers.
        marker->deadSprite = std::make_shared<engine::Sprite>(nullptr);
        marker->finishedSprite = std::make_shared<engine::Sprite>(nullptr);
        tracker->markerTemplate = marker;
        map = game->map();
        map->mapType = Map::MapType::Squid;
        engine::GameObject* route = Child(map->gameObject(), "Route");
        auto* container = route->AddComponent<engine::SplineContainer>();
        std::vector<engine::BezierKnot> knots;
        // Two linear knots 100 units apart make a straight line, so a distance along the route
        // equals z.
        for (float z : {0.f, kRouteLength}) {
            engine::BezierKnot k;
            k.position = {0, 0, z};
            k.mode = engine::TangentMode::Linear;
            knots.push_back(k);
        }
        container->AddSpline(engine::Spline(std::move(knots)));
        path = route->AddComponent<AIPathHandler>();
        path->_splineContainer = container;
        map->_AIPathHandler = path;
        for (int i = 0; i < racers; ++i)
            ais.push_back(Racer(map->gameObject(), "R" + std::to_string(i), 0.f));
        root->SetActive(true);
        Step();
    }
    // A racer under `parent` at progress `z` / 100 of the route.
    AIController* Racer(engine::GameObject& parent, const std::string& name, float z) {
        engine::GameObject* r = Child(parent, name);
        r->transform().SetPosition({0, 0, z});
        r->AddComponent<Unit>();
        AIController* ai = r->AddComponent<AIController>();
        // Gives the racer the route straight away, so its progress can be read without the game
        // setting it up first.
        ai->Init(path);
        return ai;
    }
    void PlaceRacer(int i, float z) { ais[static_cast<size_t>(i)]->transform().SetPosition({0, 0, z}); }
    void PlacePlayer(float z) {
        // Moves both the transform and the body, so the two agree on where the player is when the
        // next step runs.
        character->transform().SetPosition({0, 0, z});
        body->SetPosition({0, 0, z});
    }
    // Runs long enough for a refresh at the default interval.
    void Refresh() { AdvanceGameTime(0.1); }
    const RedLightRaceTrackerUI::BotMarkerState& Bot(int i) const {
        return tracker->bots()[static_cast<size_t>(i)];
    }
    static engine::Vector2 At(const RedLightRaceMarkerUI* m) {
        return m->rectTransform()->anchoredPosition();
    }
    // The y of progress `p` on the bar, with the default edge padding.
    static float YOf(float p) {
        // The bar is 1000 high and measured from its centre, so with 28 of padding the markers
        // range from -472 to 472. A progress of 0.5 lands on 0 and 0.25 on -236.
        const float bottom = -kBarHeight / 2 + 28.f, top = kBarHeight / 2 - 28.f;
        return bottom + p * (top - bottom);
    }
    float Alpha() const { return tracker->trackerGroup->alpha(); }
    // Live marker objects under the bar (the template excluded).
    int MarkerObjects() const {
        // The template lives under the same bar and is told apart only by being inactive. The
        // count includes the player's marker, so a full tracker gives the number of racers plus
        // one.
        int n = 0;
        const engine::Transform& bar = tracker->markerContainer->transform();
        for (int i = 0; i < bar.childCount(); ++i)
            n += bar.GetChild(i)->gameObject().activeSelf() &&
                         bar.GetChild(i)->gameObject().GetComponent<RedLightRaceMarkerUI>()
                     ? 1
                     : 0;
        return n;
    }

    engine::GameObject* root = nullptr;
    RedLightRaceTrackerUI* tracker = nullptr;
    RedLightRaceMarkerUI* marker = nullptr;
    Map* map = nullptr;
    AIPathHandler* path = nullptr;
    std::vector<AIController*> ais;
};

TEST_F(TrackerTest, RacersStandInThreeColumnsAndRiseWithTheirProgress) {
    Build(4);
    Play();
    ASSERT_EQ(tracker->bots().size(), 4u);
    ASSERT_NE(tracker->playerMarker(), nullptr);
    PlacePlayer(50.f);
    const float progress[] = {10.f, 25.f, 60.f, 90.f};
    for (int i = 0; i < 4; ++i)
        PlaceRacer(i, progress[i]);
    Refresh();
    EXPECT_NEAR(At(tracker->playerMarker()).x, 0.f, 1e-4f);
    EXPECT_NEAR(At(tracker->playerMarker()).y, YOf(0.5f), 0.5f);
    EXPECT_NEAR(tracker->progressImage->fillAmount(), 0.5f, 0.01f) << "the bar fills with the player";
    EXPECT_EQ(tracker->playerMarker()->markerImage->color(), character->color);
    // The column follows from the racer's index modulo 3: centre, right, left, and the fourth
    // racer is back in the centre.
    const float columns[] = {0.f, 18.f, -18.f, 0.f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Bot(i).index, i);
        EXPECT_NEAR(At(Bot(i).marker.Get()).x, columns[i], 1e-4f);
        EXPECT_NEAR(At(Bot(i).marker.Get()).y, YOf(progress[i] / kRouteLength), 0.5f);
        EXPECT_EQ(Bot(i).marker->markerImage->color(), marker->liveColor);
        EXPECT_FALSE(Bot(i).marker->stateIcon->enabled());
        EXPECT_NEAR(Bot(i).marker->rectTransform()->rect().width, 30.f, 1e-4f);
    }
    const engine::Transform& bar = tracker->markerContainer->transform();
    EXPECT_EQ(bar.GetChild(bar.childCount() - 1), &tracker->playerMarker()->transform())
        << "the player's marker is drawn over the racers";
    // Beyond the route's ends the markers stay on the bar, inside its padding.
    PlacePlayer(150.f);
    PlaceRacer(0, -20.f);
    Refresh();
    EXPECT_NEAR(At(tracker->playerMarker()).y, YOf(1.f), 0.5f);
    EXPECT_NEAR(At(Bot(0).marker.Get()).y, YOf(0.f), 0.5f);
}

TEST_F(TrackerTest, AShotRacerKeepsItsDeathProgressAndAFinisherJumpsToTheTop) {
    Build(2);
    Play();
    PlaceRacer(0, 40.f);
    PlaceRacer(1, 70.f);
    Refresh();
    // Dies at z 40, after a refresh has already seen it there, so 0.4 is the progress that must be
    // kept.
    ais[0]->SetDeath(nullptr, nullptr);
    Refresh();
    const RedLightRaceMarkerUI* dead = Bot(0).marker.Get();
    EXPECT_TRUE(Bot(0).isDead);
    EXPECT_EQ(dead->markerImage->color(), dead->deadColor);
    EXPECT_TRUE(dead->stateIcon->enabled());
    EXPECT_EQ(dead->stateIcon->sprite(), marker->deadSprite);
    EXPECT_EQ(dead->stateIcon->color(), dead->stateIconColor);
    // A marker grows with its change of state: a live one measures 30, a dead one 34.
    EXPECT_NEAR(dead->rectTransform()->rect().height, 34.f, 1e-4f);
    EXPECT_NEAR(At(dead).y, YOf(0.4f), 0.5f);
    // The body is thrown on; the marker stays where the racer died.
    PlaceRacer(0, 85.f);
    Refresh();
    EXPECT_NEAR(Bot(0).progress, 0.4f, 1e-3f);
    EXPECT_NEAR(At(dead).y, YOf(0.4f), 0.5f);

    // The racer still stands at z 70, so a marker at the top can only come from the isDone flag
    // and not from its position.
    ais[1]->_unit->isDone = true;
    Refresh();
    const RedLightRaceMarkerUI* finisher = Bot(1).marker.Get();
    EXPECT_TRUE(Bot(1).isFinished);
    EXPECT_EQ(finisher->markerImage->color(), finisher->finishedColor);
    EXPECT_EQ(finisher->stateIcon->sprite(), marker->finishedSprite);
    EXPECT_NEAR(At(finisher).y, YOf(1.f), 0.5f);
    // A finisher that dies afterwards keeps the finished look.
    ais[1]->_unit->SetIsAlive(false);
    Refresh();
    EXPECT_FALSE(Bot(1).isDead);
    EXPECT_EQ(finisher->markerImage->color(), finisher->finishedColor);
}

TEST_F(TrackerTest, ItShowsMarkersOnlyWhilePlayingOnARedLightMap) {
    Build(3);
    struct Case {
        const char* name;
        Map::MapType type;
        Game::States state;
        bool shown;
    };
    // The cases run in this order on one tracker, each starting from what the previous one left.
    // The third therefore tests that markers go away when only the map type changes, and the
    // fourth that they come back.
    for (const Case c : {Case{"red-light map at home", Map::MapType::Squid, Game::States::Home, false},
                         Case{"red-light map playing", Map::MapType::Squid, Game::States::Playing, true},
                         Case{"rioter map playing", Map::MapType::Riot, Game::States::Playing, false},
                         Case{"red-light map again", Map::MapType::Squid, Game::States::Playing, true},
                         Case{"red-light map lost", Map::MapType::Squid, Game::States::Lose, false}}) {
        SCOPED_TRACE(c.name);
        map->mapType = c.type;
        game->SetState(c.state);
        Step(2);
        EXPECT_FLOAT_EQ(Alpha(), c.shown ? 1.f : 0.f);
        EXPECT_EQ(tracker->bots().size(), c.shown ? 3u : 0u);
        // Three racers and the player make four markers.
        EXPECT_EQ(MarkerObjects(), c.shown ? 4 : 0);
        EXPECT_FALSE(tracker->trackerGroup->blocksRaycasts) << "never takes touches";
        EXPECT_FALSE(tracker->trackerGroup->interactable);
    }
}

TEST_F(TrackerTest, LeavingPlayingOrDisablingClearsTheMarkers) {
    Build(2);
    Play();
    ASSERT_EQ(MarkerObjects(), 3);
    // Fills the bar to 0.3 first, so that the zero read after leaving Playing proves a reset and
    // not just a bar that was empty all along.
    PlacePlayer(30.f);
    Refresh();
    game->SetState(Game::States::WillLose);
    Step();
    EXPECT_FLOAT_EQ(Alpha(), 0.f);
    EXPECT_EQ(MarkerObjects(), 0);
    EXPECT_EQ(tracker->playerMarker(), nullptr);
    EXPECT_FLOAT_EQ(tracker->progressImage->fillAmount(), 0.f);

    game->SetState(Game::States::Playing);
    // A single frame has to be enough here: the rebuild must not wait for the refresh interval.
    Step();
    EXPECT_EQ(MarkerObjects(), 3) << "rebuilt on the first Playing frame";
    // The game stays in Playing this time, so the clearing can only come from the component being
    // disabled.
    tracker->SetEnabled(false);
    Step();
    EXPECT_EQ(MarkerObjects(), 0);
    EXPECT_TRUE(tracker->bots().empty());
    tracker->SetEnabled(true);
    Step();
    EXPECT_EQ(MarkerObjects(), 3);
}

TEST_F(TrackerTest, MarkersMoveOnlyAtTheRefreshInterval) {
    Build(0);
    // Set before Play, so the first interval already has the longer value. After 0.1 s the marker
    // must still be at the bottom, and after 0.25 s in all the refresh has to have happened.
    tracker->refreshInterval = 0.2f;
    Play();
    PlacePlayer(50.f);
    AdvanceGameTime(0.1);
    EXPECT_NEAR(At(tracker->playerMarker()).y, YOf(0.f), 0.5f) << "not yet refreshed";
    AdvanceGameTime(0.15);
    EXPECT_NEAR(At(tracker->playerMarker()).y, YOf(0.5f), 0.5f);
}

TEST_F(TrackerTest, AMapChangeWhilePlayingRebuildsTheMarkers) {
    Build(3);
    Play();
    ASSERT_EQ(tracker->bots().size(), 3u);
    // Keeps the id and not the pointer, because the first map is gone by the time of the
    // comparison and a new one could occupy the same address.
    const int first = tracker->trackedMap()->GetInstanceID();
    auto next = MakeMap({});
    next->root()->GetComponent<Map>()->mapType = Map::MapType::Squid;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* r = Child(*next->root(), "Next" + std::to_string(i));
        r->AddComponent<Unit>();
        r->AddComponent<AIController>();
    }
    // A racer without a unit has no marker but keeps its place in the columns.
    Child(*next->root(), "NoUnit")->AddComponent<AIController>()->transform().SetSiblingIndex(0);
    // LaunchSquidMap takes the map from the resources, so the new one is put there before the
    // call. The game remains in Playing, and the tracker has to notice the change by itself.
    resources->squidMap = next;
    game->LaunchSquidMap();
    Step(2);
    ASSERT_NE(tracker->trackedMap(), nullptr);
    EXPECT_NE(tracker->trackedMap()->GetInstanceID(), first);
    EXPECT_EQ(tracker->trackedMap(), game->map());
    // The new map has three controllers but only two of them have a unit, so two racers are
    // tracked and the player's marker makes three objects.
    ASSERT_EQ(tracker->bots().size(), 2u);
    EXPECT_EQ(MarkerObjects(), 3);
    // Searching backwards from position 0 finds the text only at the very start, so this checks
    // that each name begins with "Next" and no racer of the first map is left.
    for (const auto& bot : tracker->bots())
        EXPECT_EQ(bot.controller->gameObject().name().rfind("Next", 0), 0u);

    // The level's own map is no red-light map: the old map is gone, and so are its markers.
    game->Reset();
    Step(2);
    EXPECT_EQ(MarkerObjects(), 0);
    EXPECT_TRUE(tracker->bots().empty());
    EXPECT_FLOAT_EQ(Alpha(), 0.f);
}

} // namespace
} // namespace level_test
