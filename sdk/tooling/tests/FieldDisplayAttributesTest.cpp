/*
 * Tests the inspector's field attributes from end to end. The fixture registers a sample record,
 * Rig, whose fields carry the attributes as metadata. The tests then read the attributes back, ask
 * KxFieldDisplay for the visibility of fields on a live Rig, and run its checker over a good and a
 * bad record. The fixture's Visibility helper supplies the predicate resolver and flag table; one
 * test leaves them out to pin down the fallback.
 */
#include "engine/assets/Reflection.h"
#include "sdk/tooling/KxBoolShowAttribute.h"
#include "sdk/tooling/KxEnumShowAttribute.h"
#include "sdk/tooling/KxFieldDisplay.h"
#include "sdk/tooling/KxFieldDisplayMeta.h"
#include "sdk/tooling/KxFlagShowAttribute.h"
#include "sdk/tooling/KxPredicateShowAttribute.h"
#include "sdk/tooling/KxReadOnlyAttribute.h"
#include "sdk/tooling/KxSortingLayerSelectorAttribute.h"
#include "sdk/tooling/KxTagSelectorAttribute.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Karvex::Corevane;

namespace {

enum class Mode { Off, Simple, Full };
// Each named part is a single bit, so parts combine: Wheels and Wings together are 1 + 2 = 3, the
// number one of the visibility cases casts to Parts.
enum class Parts : int { None = 0, Wheels = 1, Wings = 2, Engine = 4 };

// The defaults leave all the show conditions unmet: useCustom is false, mode is Off and parts is
// None. A case therefore sets just the one field that its condition reads.
struct Rig {
    bool useCustom = false;
    float customDelay = 0.f;
    Mode mode = Mode::Off;
    int detail = 0;
    Parts parts = Parts::None;
    float wingSpan = 0.f;
    float boost = 0.f;
    std::string tag;
    int sortingLayer = 0;
    int launches = 0;
    float lockedWhenOff = 0.f;
};

// A registry of its own, so the real types stay untouched.
class InspectorAttributesTest : public ::testing::Test {
protected:
    InspectorAttributesTest() {
        // The enum tables go in before the record, because the attribute on "detail" is given this
        // registry together with Mode values, and the read-back test expects their names, "Simple"
        // and "Full".
        registry.Enum<Mode>("Mode", {{"Off", Mode::Off}, {"Simple", Mode::Simple}, {"Full", Mode::Full}});
        registry.Flags<Parts>("Parts", {{"None", Parts::None},
                                        {"Wheels", Parts::Wheels},
                                        {"Wings", Parts::Wings},
                                        {"Engine", Parts::Engine}});
        registry.Record<Rig>("Rig")
            .Field("useCustom", &Rig::useCustom)
            .Field("customDelay", &Rig::customDelay, KxBoolShowAttribute("useCustom", true))
            .Field("mode", &Rig::mode)
            .Field("detail", &Rig::detail,
                   KxEnumShowAttribute("mode", {Mode::Simple, Mode::Full}, false, registry))
            .Field("parts", &Rig::parts)
            .Field("wingSpan", &Rig::wingSpan, KxFlagShowAttribute("parts", {Parts::Wings}))
            .Field("boost", &Rig::boost, KxPredicateShowAttribute("HasEngine", true))
            .Field("tag", &Rig::tag, KxTagSelectorAttribute{true})
            .Field("sortingLayer", &Rig::sortingLayer, KxSortingLayerSelectorAttribute{})
            .Field("launches", &Rig::launches, KxReadOnlyAttribute{})
            .Field("lockedWhenOff", &Rig::lockedWhenOff, KxBoolShowAttribute("useCustom", true, true));
        // The checker test registers a second record and still uses this pointer afterwards, so
        // the registry has to keep its entries in place as it grows.
        type = registry.Find("Rig");
    }

    // Asks for a field's visibility with all the help a condition may need: a resolver for
    // predicate names and the table of Parts.
    KxFieldVisibility Visibility(const Rig& rig, const char* field) const {
        auto predicates = [](std::string_view name, const void* object) -> std::optional<bool> {
            // An empty result means the name is unknown, which differs from false: false restricts
            // the field, while an unanswered predicate leaves it shown.
            if (name != "HasEngine")
                return std::nullopt;
            // The cast holds because the object passed below is a Rig. For parts = 4 the mask
            // gives 4 and the predicate is true; for parts = 3 it gives 0 and the predicate is
            // false.
            const auto& r = *static_cast<const Rig*>(object);
            return (static_cast<int>(r.parts) & static_cast<int>(Parts::Engine)) != 0;
        };
        return KxFieldDisplay::VisibilityOf(*type, *type->FindField(field), &rig, registry, predicates,
                                            registry.FindEnum(typeid(Parts)));
    }

    engine::TypeRegistry registry;
    const engine::TypeInfo* type = nullptr;
};

TEST_F(InspectorAttributesTest, AttributesReadBackFromTheRegistry) {
    const auto& fields = *type;
    auto b = KxBoolShowAttribute::FromMeta(fields.FindField("lockedWhenOff")->meta);
    // ASSERT rather than EXPECT, here and for the other optionals, since the lines after it
    // dereference the result.
    ASSERT_TRUE(b);
    EXPECT_EQ(b->ConditionalSourceField, "useCustom");
    EXPECT_TRUE(b->ShowWhenEqualToValue);
    EXPECT_TRUE(b->IsReadOnly);

    auto e = KxEnumShowAttribute::FromMeta(fields.FindField("detail")->meta);
    ASSERT_TRUE(e);
    // Enum conditions are kept as value names, whereas the flag condition below is kept as
    // numbers, Wings being 2.
    EXPECT_EQ(e->ShowWhenEqualToValues, (std::vector<std::string>{"Simple", "Full"}));

    auto f = KxFlagShowAttribute::FromMeta(fields.FindField("wingSpan")->meta);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->ShowWhenEqualToValues, (std::vector<int>{2}));

    auto p = KxPredicateShowAttribute::FromMeta(fields.FindField("boost")->meta);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Predicate, "HasEngine");

    auto t = KxTagSelectorAttribute::FromMeta(fields.FindField("tag")->meta);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->UseDefaultTagFieldDrawer);
    EXPECT_TRUE(KxSortingLayerSelectorAttribute::In(fields.FindField("sortingLayer")->meta));
    EXPECT_TRUE(KxReadOnlyAttribute::In(fields.FindField("launches")->meta));

    // One kind of condition never reads as another.
    EXPECT_FALSE(KxEnumShowAttribute::FromMeta(fields.FindField("customDelay")->meta));
    // The tag field does carry metadata, but no show condition, so a non-empty map alone must not
    // be taken for one.
    EXPECT_FALSE(KxBoolShowAttribute::FromMeta(fields.FindField("tag")->meta));
    EXPECT_FALSE(KxTagSelectorAttribute::FromMeta(fields.FindField("launches")->meta));
}

// Runs a table of cases, each of which changes a default Rig and names one field with the
// visibility expected for it.
TEST_F(InspectorAttributesTest, VisibilityFollowsTheSourceField) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> set;
        const char* field;
        KxFieldVisibility expected;
    };
    // In the flag cases wingSpan wants bit 2. Wheels alone is 1, which lacks it, so the field is
    // hidden; 3 contains it beside Wheels, so the field is shown.
    const Case cases[] = {
        {"bool off hides", [](Rig&) {}, "customDelay", KxFieldVisibility::Hidden},
        {"bool on shows", [](Rig& r) { r.useCustom = true; }, "customDelay", KxFieldVisibility::Shown},
        {"bool off, read-only form", [](Rig&) {}, "lockedWhenOff", KxFieldVisibility::ReadOnly},
        {"bool on, read-only form", [](Rig& r) { r.useCustom = true; }, "lockedWhenOff",
         KxFieldVisibility::Shown},
        {"enum not listed", [](Rig&) {}, "detail", KxFieldVisibility::Hidden},
        {"enum listed", [](Rig& r) { r.mode = Mode::Full; }, "detail", KxFieldVisibility::Shown},
        {"flags without the bit", [](Rig& r) { r.parts = Parts::Wheels; }, "wingSpan",
         KxFieldVisibility::Hidden},
        {"flags with the bit among others", [](Rig& r) { r.parts = static_cast<Parts>(3); }, "wingSpan",
         KxFieldVisibility::Shown},
        {"predicate false, read-only form", [](Rig&) {}, "boost", KxFieldVisibility::ReadOnly},
        {"predicate true", [](Rig& r) { r.parts = Parts::Engine; }, "boost", KxFieldVisibility::Shown},
        {"plain read-only", [](Rig&) {}, "launches", KxFieldVisibility::ReadOnly},
        {"no attribute", [](Rig&) {}, "mode", KxFieldVisibility::Shown},
    };
    for (const auto& c : cases) {
        // A fresh Rig per case keeps one case's change from leaking into the next.
        Rig rig;
        c.set(rig);
        EXPECT_EQ(Visibility(rig, c.field), c.expected) << c.what;
    }
}

// A condition that cannot be evaluated shows the field instead of hiding it. Both fields would be
// restricted here if their conditions could be read, so Shown can come only from the fallback.
TEST_F(InspectorAttributesTest, UnresolvableConditionsShowTheField) {
    Rig rig;
    // Unknown predicate: nothing answers it.
    EXPECT_EQ(KxFieldDisplay::VisibilityOf(*type, *type->FindField("boost"), &rig, registry),
              KxFieldVisibility::Shown);
    // Flag names without the enum's table cannot be read.
    rig.parts = Parts::Wheels;
    // With the Parts table the same value, Wheels, hides wingSpan in the test above.
    EXPECT_EQ(KxFieldDisplay::VisibilityOf(*type, *type->FindField("wingSpan"), &rig, registry),
              KxFieldVisibility::Shown);
    // 6 is 4 + 2, so it contains the wanted bit 4.
    EXPECT_EQ(KxFieldDisplay::ConditionHolds(KxFlagShowAttribute("parts", {4}), nlohmann::ordered_json(6)),
              true);
    // A wanted value of 0 has no bit to find, and a value with bits set must not match it.
    EXPECT_EQ(KxFieldDisplay::ConditionHolds(KxFlagShowAttribute("parts", {0}), nlohmann::ordered_json(6)),
              false);
    // Text where a bool is needed gives no answer at all, rather than false.
    EXPECT_EQ(KxFieldDisplay::ConditionHolds(KxBoolShowAttribute("x", true), nlohmann::ordered_json("yes")),
              std::nullopt);
}

// Registers a record with four mistakes: one on flag, two on number and one on value. The checker
// must report them in field order, with number's show condition ahead of its tag selector.
TEST_F(InspectorAttributesTest, CheckerNamesAttributesThatCannotWork) {
    struct Bad {
        bool flag = false;
        int number = 0;
        int value = 0;
    };
    // Combine puts two attributes on one field; each converts itself to FieldMeta for the list.
    registry.Record<Bad>("Bad")
        .Field("flag", &Bad::flag, KxEnumShowAttribute("flag", std::vector<std::string>{"A"}))
        .Field("number", &Bad::number,
               KxFieldDisplayMeta::Combine({KxBoolShowAttribute("missing", true), KxTagSelectorAttribute{}}))
        .Field("value", &Bad::value, KxPredicateShowAttribute(""));
    const auto problems = KxFieldDisplay::Check(*registry.Find("Bad"));
    // Stops the test on a wrong count, because the lines below index up to problems[3].
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("Bad.flag: show condition reads 'flag', a bool field, not an enum"),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("reads missing field 'missing'"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("Bad.number: tag selector on a int32 field"), std::string::npos)
        << problems[2];
    EXPECT_NE(problems[3].find("Bad.value: show predicate has no name"), std::string::npos) << problems[3];

    // The well-formed Rig must give no reports, which catches a checker that complains too much.
    EXPECT_TRUE(KxFieldDisplay::Check(*type).empty());
}

} // namespace
