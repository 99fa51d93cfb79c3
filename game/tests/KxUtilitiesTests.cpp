/*
 * Pins down the exact results of the small helper functions for objects, renderers, rects, text,
 * numbers, lists, textures and easing, and of the component that bends a UI mesh onto an arc. Two
 * fixtures create scene objects: one a small named and tagged tree for the searches, the other a
 * single object carrying the arc component. The remaining tests need no scene and mostly run a
 * table of inputs against expected values. The shuffle test depends on the engine's global random
 * state, so it seeds the generator before each shuffle that it compares.
 */
#include "game/tests/GameFixture.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "game/CircularMPImage.h"
#include "game/FollowTransform.h"
#include "game/JsonUtilityArray.h"
#include "game/KxArrayExtensions.h"
#include "game/KxFloatExtensions.h"
#include "game/KxGameObjectExtensions.h"
#include "game/KxIntegerExtensions.h"
#include "game/KxRectTransformExtensions.h"
#include "game/KxRendererExtensions.h"
#include "game/KxSpriteExtensions.h"
#include "game/KxStringExtensions.h"
#include "game/KxTexture2DExtensions.h"
#include "game/UtilsEase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace game_test {
namespace {

using engine::GameObject;

// The tree holds two objects named Hips at different depths, so a result shows which order a
// search took and whether it went below the direct children. Hipster shares their prefix and comes
// last, which gives the prefix search a second candidate to pass over.
class KxObjects : public GameTest {
protected:
    // Root
    //   A
    //     Hips        (grandchild, found before the later child)
    //   Hips          (tagged Obstacle)
    //     Leaf        (tagged Obstacle)
    //   Hipster
    void SetUp() override {
        root = GameObject::Create("Root");
        a = Child(*root, "A");
        deepHips = Child(*a, "Hips");
        hips = Child(*root, "Hips");
        hips->SetTag("Obstacle");
        leaf = Child(*hips, "Leaf");
        leaf->SetTag("Obstacle");
        Child(*root, "Hipster");
    }
    GameObject *root = nullptr, *a = nullptr, *deepHips = nullptr, *hips = nullptr, *leaf = nullptr;
};

TEST_F(KxObjects, NameSearchesWalkChildrenBeforeTheirDescendants) {
    using K = KxGameObjectExtensions;
    EXPECT_EQ(K::GetChildGameObjectByName(*root, "Hips"), hips) << "direct children only";
    // The recursive search finishes A's whole subtree before it looks at the root's next child, so
    // the deeper Hips wins over the direct one. The list version keeps the same order.
    EXPECT_EQ(K::GetChildGameObjectByNameRec(*root, "Hips"), deepHips)
        << "the first child's grandchild first";
    EXPECT_EQ(K::GetChildGameObjectsByNameRec(*root, "Hips"), (std::vector<GameObject*>{deepHips, hips}));
    // Both Hips and Hipster begin with this prefix, and the earlier sibling is returned. The
    // deeper Hips under A is not considered, although A comes first.
    EXPECT_EQ(K::GetChildGameObjectByNameStart(*root, "Hip"), hips);
    EXPECT_EQ(K::GetChildGameObjectsByTagRec(*root, "Obstacle"), (std::vector<GameObject*>{hips, leaf}));
    // Leaf is a grandchild, so the direct search misses it. The miss is silent because the last
    // argument was not passed; the log has to be checked before the next calls, which do write
    // this message.
    EXPECT_EQ(K::GetChildGameObjectByName(*root, "Leaf"), nullptr);
    EXPECT_FALSE(log().Contains(engine::LogLevel::Error, "do not have object")) << "no assert, no log";
    EXPECT_EQ(K::GetChildGameObjectByNameRec(*root, "Missing", true), nullptr);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Root do not have object Missing"));
    // The tag search names the start object by its tag, not by its name: A has no tag set, hence
    // "Untagged" in the message below.
    EXPECT_TRUE(K::GetChildGameObjectsByTagRec(*a, "Player", true).empty());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Untagged do not have object Player"));
}

TEST_F(KxObjects, NewChildrenLayersAndFollowers) {
    // With the root away from the origin, a child left at local zero would stand at (5, 1, 2).
    // Only then does the check below tell a world position from a local one.
    root->transform().SetPosition({5, 1, 2});
    GameObject* trash = KxGameObjectExtensions::AddGameObject(*root, "Trash");
    EXPECT_EQ(trash->transform().parent(), &root->transform());
    EXPECT_EQ(trash->transform().position(), engine::Vector3::Zero()) << "placed at the world origin";
    auto* follower = KxGameObjectExtensions::AddGameObject<FollowTransform>(*root, "Follower");
    follower->follow = &leaf->transform();
    leaf->transform().SetPosition({3, 4, 5});
    leaf->transform().SetLocalScale({2, 2, 2});
    // The follower takes over the position and scale during a frame, so one step has to pass
    // between moving the target and reading the follower.
    Step();
    EXPECT_EQ(follower->transform().position(), engine::Vector3(3, 4, 5));
    EXPECT_EQ(follower->transform().localScale(), engine::Vector3(2, 2, 2));
    GameObject* ui = KxGameObjectExtensions::AddGameObjectRT(*root, "Label", 10, 20);
    EXPECT_EQ(ui->GetComponent<engine::RectTransform>()->anchoredPosition(), engine::Vector2(10, 20));
    // Leaf lies two levels below the root, so its layer shows that the call goes through the whole
    // subtree.
    KxGameObjectExtensions::SetLayerRec(*root, 5);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(leaf->layer(), 5);
}

TEST_F(KxObjects, RendererColourOpacityAndRectEdges) {
    auto material = std::make_shared<engine::Material>();
    auto* r = root->AddComponent<engine::MeshRenderer>();
    // Both slots hold the same material, and the loop below expects the new colour in each of
    // them.
    r->SetSharedMaterials({material, material});
    KxRendererExtensions::SetColor(*r, {1, 0, 0, 1});
    // Only the alpha changes: (1, 0, 0, 1) becomes (1, 0, 0, 0.25), so the colour set just before
    // has to survive.
    KxRendererExtensions::SetOpacity(*r, 0.25f);
    for (const auto& m : r->sharedMaterials())
        EXPECT_EQ(m->color(), engine::Color(1, 0, 0, 0.25f));
    EXPECT_FLOAT_EQ(KxRendererExtensions::GetOpacity(*r), 0.25f);
    EXPECT_NE(material->color(), engine::Color(1, 0, 0, 0.25f)) << "the shared asset is untouched";

    auto* rect = a->AddComponent<engine::RectTransform>();
    // The helpers take insets from the parent's edges. Left and bottom go into offsetMin as they
    // are, right and top go into offsetMax negated: 20 and 30 become (-20, -30).
    KxRectTransformExtensions::SetLeft(*rect, 10);
    KxRectTransformExtensions::SetRight(*rect, 20);
    KxRectTransformExtensions::SetTop(*rect, 30);
    KxRectTransformExtensions::SetBottom(*rect, 40);
    EXPECT_EQ(rect->offsetMin(), engine::Vector2(10, 40));
    EXPECT_EQ(rect->offsetMax(), engine::Vector2(-20, -30));
}

TEST(KxFormats, SuffixesTimesAndGroups) {
    // 11, 12, 13 and 112 take "th" despite their last digit, so the last two digits have to be
    // looked at first. 101 ends in 01 and is back to "st".
    const std::pair<int, const char*> suffixes[] = {{1, "1st"},     {2, "2nd"},   {3, "3rd"},    {4, "4th"},
                                                    {11, "11th"},   {12, "12th"}, {13, "13th"},  {21, "21st"},
                                                    {112, "112th"}, {0, "0th"},   {101, "101st"}};
    for (const auto& [n, text] : suffixes)
        EXPECT_EQ(KxIntegerExtensions::ToStringWithSuffix(n), text);
    // Seconds are cut off, not rounded: 59.9 gives 59 and not a full minute. 125.7 is 2 * 60 + 5.
    // Minutes do not roll over into hours, so 6000 / 60 shows as 100, and a value that is not a
    // number shows as zero.
    const std::pair<float, const char*> times[] = {
        {59.9f, "00:59"}, {125.7f, "02:05"}, {0.f, "00:00"}, {6000.f, "100:00"}, {NAN, "00:00"}};
    for (const auto& [t, text] : times)
        EXPECT_EQ(KxFloatExtensions::ToStringTime(t), text) << t;
    // The minus sign is not counted as a digit when the groups of three are formed.
    const std::pair<long long, const char*> groups[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"}};
    for (const auto& [n, text] : groups)
        EXPECT_EQ(KxIntegerExtensions::ToDisplay(n), text);
}

TEST(KxFormats, StringFunctionsAndColours) {
    struct Case {
        const char* in;
        const char* spaced;
        const char* camel;
        const char* enumText;
    };
    // A run of capitals gets no spaces, so "ABC" stays whole. The camel form lowers just the first
    // letter and drops a space while raising the letter after it. The enum form adds the spaces
    // and then lowers everything except the first letter: "NoTrap", "No Trap", "No trap".
    const Case cases[] = {
        {"NoTrap", "No Trap", "noTrap", "No trap"},
        {"redLightGreenLight", "red Light Green Light", "redLightGreenLight", "Red light green light"},
        {"ABC", "ABC", "aBC", "Abc"},
        {"", "", "", ""},
        {"hello world", "hello world", "helloWorld", "Hello world"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KxStringExtensions::AddSpacesToSentence(c.in), c.spaced) << c.in;
        EXPECT_EQ(KxStringExtensions::ToCamelCase(c.in), c.camel) << c.in;
        EXPECT_EQ(KxStringExtensions::EnumToString(c.in), c.enumText) << c.in;
    }
    EXPECT_EQ(KxStringExtensions::ToCapitalize("riot"), "Riot");
    EXPECT_EQ(KxStringExtensions::ToCapitalize(""), "");
    EXPECT_EQ(KxStringExtensions::ToColor("#FF0000"), engine::Color(1, 0, 0, 1));
    // Text that is no colour gives transparent black instead of an error; the alpha of 0 sets it
    // apart from a real, opaque black.
    EXPECT_EQ(KxStringExtensions::ToColor("not a colour"), engine::Color(0, 0, 0, 0));
    // Commas are accepted as group separators but not in front of the first digit, and outer
    // spaces are ignored. A fraction, a word or an empty text gives no value, and neither does a
    // number beyond the range of long long, which ends near 9.2e18.
    const std::pair<const char*, std::optional<long long>> numbers[] = {
        {"12", 12},
        {"1,234", 1234},
        {"-5", -5},
        {" 7 ", 7},
        {"", std::nullopt},
        {"MAX", std::nullopt},
        {",12", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999999999999", std::nullopt}};
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(KxStringExtensions::TryParseInteger(text), value) << '"' << text << '"';
}

TEST(KxArrays, ShufflesArePermutationsAndSeeded) {
    engine::Random::InitState(7);
    // Twenty distinct values make it practically impossible for a shuffle to return the starting
    // order, so the inequality below is a fair check.
    std::vector<int> values(20);
    std::iota(values.begin(), values.end(), 0);
    std::vector<int> shuffled = values;
    KxArrayExtensions::RandomSelf(shuffled);
    EXPECT_NE(shuffled, values);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), values.begin()));
    // The generator has moved on during the first shuffle. Seeding it again makes the second one
    // draw the same numbers, which also requires both functions to draw them in the same way.
    engine::Random::InitState(7);
    EXPECT_EQ(KxArrayExtensions::Random(values), shuffled) << "the same seed shuffles the same way";
    // Lists with one element or none have nothing to swap and come back unchanged.
    std::vector<int> one{42}, none;
    EXPECT_EQ(KxArrayExtensions::RandomSelf(one), std::vector<int>{42});
    EXPECT_TRUE(KxArrayExtensions::RandomSelf(none).empty());
}

TEST(KxArrays, JsonArrayRoundTrip) {
    EXPECT_EQ(JsonUtilityArray<int>::ToJson({1, 2}), "[1,2]");
    EXPECT_EQ(JsonUtilityArray<int>::FromJson("[1,2]"), (std::vector<int>{1, 2}));
    EXPECT_EQ(JsonUtilityArray<std::string>::FromJson(JsonUtilityArray<std::string>::ToJson({"a", "b"})),
              (std::vector<std::string>{"a", "b"}));
    // Truncated text throws; the elements read up to that point are not returned.
    EXPECT_THROW(JsonUtilityArray<int>::FromJson("[1,"), engine::AssetError);
}

TEST(KxTextures, CopiesAndColourReplacement) {
    auto texture = std::make_shared<engine::Texture2D>("t", 2, 2);
    // Pixels are packed with red in the highest byte and alpha in the lowest: 0xFF0000FF is opaque
    // red, and the blue that replaces it is 0x0000FFFF. The green pixel matches nothing and has to
    // stay.
    texture->SetPixel32(0, 0, 0xFF0000FFu);
    texture->SetPixel32(1, 1, 0x00FF00FFu);
    auto copy = KxTexture2DExtensions::Duplicate(*texture);
    KxTexture2DExtensions::ReplaceColor(*copy, {1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_EQ(copy->GetPixel32(0, 0), 0x0000FFFFu);
    EXPECT_EQ(copy->GetPixel32(1, 1), 0x00FF00FFu);
    EXPECT_EQ(texture->GetPixel32(0, 0), 0xFF0000FFu) << "the original is untouched";
    // The source sprite covers one pixel of the 2 x 2 texture and has its pivot in a corner. The
    // duplicate takes over neither: it spans its whole new texture and has a centred pivot.
    engine::Sprite part("s", texture, engine::Rect{0, 0, 1, 1}, {0, 0});
    auto sprite = KxSpriteExtensions::Duplicate(part);
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), (engine::Rect{0, 0, 2, 2}));
    EXPECT_EQ(sprite->pivot(), engine::Vector2(0.5f, 0.5f));
}

TEST(KxEase, FormulasMeetAtTheEndsAndTheMiddle) {
    using F = float (*)(float);
    const std::pair<const char*, F> eases[] = {
        {"InQuad", UtilsEase::InQuad},         {"OutQuad", UtilsEase::OutQuad},
        {"InOutQuad", UtilsEase::InOutQuad},   {"InCubic", UtilsEase::InCubic},
        {"OutCubic", UtilsEase::OutCubic},     {"InOutCubic", UtilsEase::InOutCubic},
        {"InQuart", UtilsEase::InQuart},       {"OutQuart", UtilsEase::OutQuart},
        {"InOutQuart", UtilsEase::InOutQuart}, {"InQuint", UtilsEase::InQuint},
        {"OutQuint", UtilsEase::OutQuint},     {"InOutQuint", UtilsEase::InOutQuint},
    };
    for (const auto& [name, f] : eases) {
        EXPECT_NEAR(f(0), 0, 1e-6f) << name;
        EXPECT_NEAR(f(1), 1, 1e-6f) << name;
    }
    // The in-out curves join two halves at 0.5, where a wrong scale or offset in either half would
    // show as a jump.
    EXPECT_NEAR(UtilsEase::InOutCubic(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(UtilsEase::InOutQuart(0.5f), 0.5f, 1e-6f);
    // 1 - (1 - 0.5)^3 = 1 - 0.125 = 0.875, while the quint below is 0.5^5 = 0.03125.
    EXPECT_NEAR(UtilsEase::OutCubic(0.5f), 0.875f, 1e-6f);
    EXPECT_NEAR(UtilsEase::InQuint(0.5f), 0.03125f, 1e-6f);
}

class Arc : public GameTest {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Arc");
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Image>();
        arc = go->AddComponent<CircularMPImage>();
    }
    // A 200 x 20 quad centred on the origin as two triangles (0,1,2) (2,3,0) of a stream.
    static engine::VertexHelper Quad() {
        engine::VertexHelper vh;
        std::vector<engine::UIVertex> stream(6);
        const engine::Vector3 bl{-100, -10, 0}, tl{-100, 10, 0}, tr{100, 10, 0}, br{100, -10, 0};
        // The test relies on this corner order: each strip is emitted the same way, so in the
        // output index strip * 6 + 0 is a bottom left corner and strip * 6 + 1 a top left one.
        const engine::Vector3 corners[6] = {bl, tl, tr, tr, br, bl};
        for (int i = 0; i < 6; ++i) {
            stream[i].position = corners[i];
            stream[i].uv0 = {corners[i].x > 0 ? 1.f : 0.f, corners[i].y > 0 ? 1.f : 0.f};
        }
        vh.AddUIVertexTriangleStream(stream);
        return vh;
    }
    CircularMPImage* arc = nullptr;
};

TEST_F(Arc, AQuadBendsOntoTheArcInStrips) {
    // Eight strips cut the width of 200 into pieces of 25 units, and each piece spans 180 / 8 =
    // 22.5 degrees of the arc.
    arc->SetSegments(8);
    arc->SetRadius(100);
    arc->SetArcAngle(180);
    engine::VertexHelper vh = Quad();
    arc->ModifyMesh(vh);
    std::vector<engine::UIVertex> out;
    vh.GetUIVertexStream(out);
    ASSERT_EQ(out.size(), 6u * 8u);
    // Strip 0 starts at the left end (u = -0.5 -> -180 degrees from the x axis, i.e. (-r, 0)),
    // at the bottom edge: r = -10 + 100 = 90.
    EXPECT_NEAR(out[0].position.x, -90, 1e-3f);
    EXPECT_NEAR(out[0].position.y, 0, 1e-3f);
    EXPECT_NEAR(out[1].position.x, -110, 1e-3f) << "the top edge is the outer ring";
    // The middle of the quad goes to the top of the arc: (0, r).
    const engine::UIVertex& middleTop = out[4 * 6 + 1];
    // Strip 4 begins at x = -100 + 4 * 25 = 0, halfway along the arc. Its top edge lies 10 above
    // the centre line, so the radius is 100 + 10 = 110.
    EXPECT_NEAR(middleTop.position.x, 0, 1e-3f);
    EXPECT_NEAR(middleTop.position.y, 110, 1e-3f);
    EXPECT_NEAR(middleTop.uv0.x, 0.5f, 1e-6f) << "attributes are interpolated";
    EXPECT_NEAR(middleTop.uv0.y, 1.f, 1e-6f);
    // The last vertex is the bottom left corner of strip 7, one strip of 22.5 degrees short of the
    // right end, on the inner ring of radius 90: x is about 83.1.
    EXPECT_NEAR(out.back().position.x, 90 * std::cos(-22.5f * 3.14159265f / 180), 1e-3f)
        << "last strip, bottom left";
}

TEST_F(Arc, SettersClampAndOtherMeshesOnlyMove) {
    // Each pair is the value set and the value kept: the count is held between 4 and 64.
    const std::pair<int, int> segments[] = {{2, 4}, {100, 64}, {16, 16}};
    for (const auto& [set, kept] : segments) {
        arc->SetSegments(set);
        EXPECT_EQ(arc->Segments(), kept);
    }
    arc->SetArcAngle(400);
    EXPECT_EQ(arc->ArcAngle(), 360);
    arc->SetArcAngle(0);
    EXPECT_EQ(arc->ArcAngle(), 1);
    // The radius keeps a small positive minimum, so a negative value does not turn the arc inside
    // out.
    arc->SetRadius(-5);
    EXPECT_FLOAT_EQ(arc->Radius(), 0.01f);

    arc->SetArcAngle(360);
    arc->SetRadius(100);
    engine::VertexHelper vh;
    std::vector<engine::UIVertex> tri(3);
    tri[0].position = {-50, 0, 0};
    tri[1].position = {0, 10, 0};
    tri[2].position = {50, 0, 0};
    vh.AddUIVertexTriangleStream(tri);
    arc->ModifyMesh(vh);
    std::vector<engine::UIVertex> out;
    vh.GetUIVertexStream(out);
    // Three vertices do not form a quad, so the mesh is not cut into strips and keeps its vertex
    // count.
    ASSERT_EQ(out.size(), 3u);
    // Both ends meet at the bottom of a full ring.
    EXPECT_NEAR(out[0].position.x, out[2].position.x, 1e-3f);
    // Heights are measured from the middle of the mesh, here y = 5. The ends at y = 0 lie 5 below
    // it, which gives a radius of 95, and the tip at y = 10 gives 105.
    EXPECT_NEAR(out[0].position.y, -95, 1e-3f);
    EXPECT_NEAR(out[1].position.y, 105, 1e-3f);
}

} // namespace
} // namespace game_test
