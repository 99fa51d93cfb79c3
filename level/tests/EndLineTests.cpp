/*
 * Checks the pieces that build the end zone: the multiplier tiles and wall rows, the numbered
 * floor, the links between touching walls and the car's feedback. Builders are set up on an
 * inactive object and run when it is switched on, so the results are read straight away without a
 * frame step. Tiles and walls are then found under the game's trash, floor pieces as children of
 * the builder. Wall links instead need physics steps, since they come from contacts.
 */
#include "LevelFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/Dictionary.h"
#include "level/EndArea.h"
#include "level/EndLineCar.h"
#include "level/EndLineGenerator.h"
#include "level/EndingFloor.h"
#include "level/Wall.h"
#include "level/WallLineGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace level_test {
namespace {

// Red falls as blue rises, so a colour gives away its position: 0.3 along is (0.7, 0, 0.3).
engine::Gradient RedToBlue() {
    engine::Gradient g;
    g.SetKeys({{engine::Color(1, 0, 0, 1), 0.f}, {engine::Color(0, 0, 1, 1), 1.f}}, {{1.f, 0.f}, {1.f, 1.f}});
    return g;
}

class EndLineTest : public LevelTest {
protected:
    // The "EndArea", "WallLine" and "Wall" templates in the scene's template table.
    void AddTemplates() {
        auto area = engine::Prefab::Create("EndArea");
        area->root()->AddComponent<engine::MeshFilter>();
        area->root()->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(
            {std::make_shared<engine::Material>()});
        // Created in the template's own scene, so that the label belongs to the template and each
        // copy brings its own.
        engine::GameObject* label = engine::GameObject::CreateIn(*area->root()->scene(), "Label");
        label->transform().SetParent(&area->root()->transform(), false);
        // The text link is set on the template; the tile test reads each copy's label through it.
        area->root()->AddComponent<EndArea>()->text = label->AddComponent<engine::WorldText>();
        auto line = engine::Prefab::Create("WallLine");
        // The template needs no walls of its own: Init looks up the wall template in the same
        // table and instantiates from it.
        line->root()->AddComponent<WallLineGenerator>();
        auto wall = engine::Prefab::Create("Wall");
        wall->root()->AddComponent<engine::MeshFilter>();
        wall->root()->AddComponent<Wall>();
        // The table is keyed by the names the generators look up. The map visits them in sorted
        // order, which doesn't matter as each is found by name.
        for (auto& [name, p] :
             std::map<std::string, std::shared_ptr<engine::Prefab>>{{ResourcesManager::END_AREA, area},
                                                                    {ResourcesManager::WALL_LINE, line},
                                                                    {ResourcesManager::WALL_END, wall}})
            resources->prefabs.push_back(Dictionary{name, p});
        templates_ = {area, line, wall};
    }
    // Finds inactive copies too, so a piece that was built but switched off still counts.
    template <class T> std::vector<T*> InTrash() const {
        return game->trash()->gameObject().GetComponentsInChildren<T>(true);
    }
    std::vector<std::shared_ptr<engine::Prefab>> templates_;
};

TEST_F(EndLineTest, TenTilesAlongAGradientAndSixWallRows) {
    StartOn();
    // Must come before the generator is switched on, since building looks the templates up at that
    // moment.
    AddTemplates();
    engine::GameObject* go = Make("EndLine", {10, 4, 50});
    go->SetActive(false);
    auto* generator = go->AddComponent<EndLineGenerator>();
    generator->nbWalls = 10;
    generator->gradient = RedToBlue();
    go->SetActive(true);

    const auto tiles = InTrash<EndArea>();
    ASSERT_EQ(tiles.size(), 10u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        const float fi = static_cast<float>(i);
        EXPECT_EQ(tiles[i]->text->text(), "X" + std::to_string(i + 1));
        // Tiles start 80 along x and 2 down from the generator and go on in steps of 5: tile 3
        // stands at (105, 2, 50).
        EXPECT_TRUE(
            Vector3::Approximately(tiles[i]->transform().position(), {10 + 80 + 5 * fi, 2, 50}, 1e-4f));
        const engine::Color c = tiles[i]->GetComponent<engine::MeshRenderer>()->material()->color();
        // The gradient is divided by the number of tiles, not by the last index, so the tenth tile
        // is at 0.9 and never pure blue.
        EXPECT_NEAR(c.r, 1.f - fi / 10.f, 1e-3f);
        EXPECT_NEAR(c.b, fi / 10.f, 1e-3f);
    }
    EXPECT_EQ(InTrash<WallLineGenerator>().size(), 6u);
    const auto walls = InTrash<Wall>();
    ASSERT_EQ(walls.size(), 12u) << "two walls per row";
    std::map<float, std::vector<float>> rows;
    // Walls of a row take the same x from their generator, so the exact float works as a key.
    // Their z is kept relative to the row centre, 49.2.
    for (Wall* w : walls)
        rows[w->transform().position().x].push_back(w->transform().position().z - (50.f - 0.8f));
    for (auto& [x, zs] : rows) {
        ASSERT_EQ(zs.size(), 2u) << x;
        // The three allowed values are the slots, OFFSET apart. Which one is empty is random, so
        // only membership is checked.
        for (float z : zs)
            EXPECT_TRUE(std::abs(z + 2) < 1e-4f || std::abs(z) < 1e-4f || std::abs(z - 2) < 1e-4f) << z;
    }
}

TEST_F(EndLineTest, NoTilesNoFloorPiecesBuildNothing) {
    StartOn();
    AddTemplates();
    engine::GameObject* go = Make("EndLine");
    go->SetActive(false);
    // Zero is the edge case for both builders, so they share one object: no tiles in the trash and
    // no children.
    go->AddComponent<EndLineGenerator>()->nbWalls = 0;
    go->AddComponent<EndingFloor>()->floorNb = 0;
    go->SetActive(true);
    EXPECT_TRUE(InTrash<EndArea>().empty());
    EXPECT_EQ(go->transform().childCount(), 0);
}

TEST_F(EndLineTest, FloorPiecesStepAndTakeTheirNumberAndColour) {
    StartOn();
    auto piece = engine::Prefab::Create("Piece");
    // Two materials, so a builder that colours only the first is caught.
    piece->root()->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(
        {std::make_shared<engine::Material>(), std::make_shared<engine::Material>()});
    engine::GameObject* label = engine::GameObject::CreateIn(*piece->root()->scene(), "Label");
    label->transform().SetParent(&piece->root()->transform(), false);
    label->AddComponent<engine::WorldText>();
    engine::GameObject* go = Make("Floor", {1, 0, 2});
    go->SetActive(false);
    auto* floor = go->AddComponent<EndingFloor>();
    floor->floorNb = 3;
    floor->floorPrefab = piece;
    floor->colorGradient = RedToBlue();
    go->SetActive(true);
    ASSERT_EQ(go->transform().childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        engine::Transform* p = go->transform().GetChild(i);
        // Pieces are 30 apart from the object's own position: x is 1, 31 and 61.
        EXPECT_TRUE(
            Vector3::Approximately(p->position(), Vector3{1, 0, 2} + Vector3{30, 0, 0} * float(i), 1e-4f));
        EXPECT_EQ(p->gameObject().GetComponentInChildren<engine::WorldText>()->text(),
                  "x" + std::to_string(i + 1));
        // Divided by the count again: blue is 0, 1/3 and 2/3 for the three pieces.
        for (auto& m : p->gameObject().GetComponent<engine::MeshRenderer>()->materials())
            EXPECT_NEAR(m->color().b, float(i) / 3.f, 1e-3f) << "every material of piece " << i;
    }
}

TEST_F(EndLineTest, WallLinksFollowTriggerContacts) {
    StartOn();
    // Kinematic trigger walls around a centre wall; each neighbour lands in its own slot.
    auto wall = [&](const char* name, const Vector3& at) {
        engine::GameObject* go = Make(name, at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        // Boxes 1.2 wide with centres 1 apart overlap by 0.2, enough for a contact with the centre
        // wall.
        box->SetSize({1.2f, 1.2f, 1.2f});
        box->SetIsTrigger(true);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        return go->AddComponent<Wall>();
    };
    Wall* centre = wall("Centre", {0, 5, 0});
    Wall* top = wall("Top", {0, 6, 0});
    // The 0.05 offset stays under the 0.1 tolerance of SlotFor, so this wall must still count as
    // below and not as right.
    Wall* bot = wall("Bot", {0.05f, 4, 0});
    Wall* right = wall("Right", {1, 5, 0});
    Wall* left = wall("Left", {-1, 5, 0});
    // The links are written by trigger callbacks, so they are empty until physics has stepped.
    FixedSteps(2);
    EXPECT_EQ(centre->topWall.Get(), top);
    EXPECT_EQ(centre->botWall.Get(), bot);
    EXPECT_EQ(centre->rightWall.Get(), right);
    EXPECT_EQ(centre->leftWall.Get(), left);
    EXPECT_EQ(centre->GetMeshTop(11), centre->_mesh.Get()) << "no steps at index 11";

    // Leaving clears only the link that still points at the leaver.
    centre->rightWall = top;
    right->transform().SetPosition({10, 5, 0});
    // Left moves further out on its own side, so its exit finds the same slot, still naming it,
    // and clears it.
    left->transform().SetPosition({-10, 5, 0});
    FixedSteps(2);
    EXPECT_EQ(centre->rightWall.Get(), top);
    EXPECT_EQ(centre->leftWall.Get(), nullptr);
}

// The end-line car's feedback after its first frame on a map played as `cop`.
class EndLineCarTest : public EndLineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EndLineCarTest, HidesItsFeedbackOnlyOnCopMaps) {
    player_test::TestMap layout;
    layout.isCop = GetParam();
    StartOn(layout);
    engine::GameObject* feedback = Make("Feedback");
    auto* car = Make("Car")->AddComponent<EndLineCar>();
    // Set after the component is added but before the first step, which is when the car decides.
    car->feedback = {feedback};
    Step();
    // The feedback starts active, so the rioter case proves that it is left alone and the cop case
    // that it is hidden.
    EXPECT_EQ(feedback->activeSelf(), !GetParam());
}

INSTANTIATE_TEST_SUITE_P(MapKinds, EndLineCarTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Cop" : "Rioter"; });

} // namespace
} // namespace level_test
