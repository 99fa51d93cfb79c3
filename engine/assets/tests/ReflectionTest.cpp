/*
 * Exercises the reflection layer that maps registered C++ types to and from JSON, using shared
 * sample types such as Settings, Notification and Probe. Most tests go through a fixture with its
 * own TypeRegistry: JSON text is parsed, handed to a JsonReader bound to that registry and a file
 * name, and the resulting struct or the AssetError text is checked. The JsonUtility tests use the
 * global registry instead, so they must register the sample types there before converting
 * anything. The last test builds a private type to show that setters run in registration order.
 */
#include "TestTypes.h"

#include "engine/assets/AssetError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace assets_test;
using engine::AssetError;
using engine::JsonReader;
using engine::TypeRegistry;
using ::testing::HasSubstr;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with a freshly filled
// registry. A test may therefore replace an entry, as RegisteringAgainReplacesTheEntry does,
// without affecting the others.
class ReflectionTest : public ::testing::Test {
protected:
    ReflectionTest() { RegisterTestTypes(registry); }

    // Reads `text` into a fresh Settings, as a data asset would (unknown fields are errors).
    Settings Read(const std::string& text) {
        Settings s;
        JsonReader reader(registry, "Data/Settings.asset.json");
        engine::ReadValue(s, nlohmann::json::parse(text), reader);
        return s;
    }
    // Turns a failed read into its message so that a table of cases can compare text. Only
    // AssetError is caught: Read parses with nlohmann directly, so malformed JSON would escape as
    // that library's own exception, and the cases passed here must be well-formed JSON.
    std::string ErrorOf(const std::string& text) {
        try {
            Read(text);
        } catch (const AssetError& e) {
            return e.what();
        }
        // A read that unexpectedly succeeds yields this text, which matches none of the expected
        // substrings and so fails the case with a readable message.
        return "no error";
    }

    TypeRegistry registry;
};

TEST_F(ReflectionTest, MissingFieldsKeepDefaultsAndGivenOnesAreRead) {
    Settings s = Read(R"({"count": 3, "label": "hi", "numbers": [4, 5]})");
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.label, "hi");
    EXPECT_EQ(s.numbers, (std::vector<int>{4, 5}));
    // The keys from here on were absent from the text, so these values must come from the Settings
    // object as constructed. The reader may not reset a field it has no value for.
    EXPECT_FLOAT_EQ(s.speed, 1.5f);
    EXPECT_EQ(s.mood, Mood::Calm);
    EXPECT_EQ(s.tint, engine::Color::White());
    EXPECT_TRUE(s.single.optionAlert);
}

TEST_F(ReflectionTest, ReadsEveryFieldKind) {
    // The integers are picked around 32-bit limits: 9000000000 needs 64 bits, and 4000000000 is
    // above the int32 maximum of 2147483647 but still fits a uint32.
    Settings s = Read(R"({
        "flag": true, "big": 9000000000, "version": 4000000000, "precise": 0.125,
        "mood": "Furious", "logs": "Load|Verbose",
        "v2": {"y": 9}, "v3": [1, 2, 3], "v4": {"x": 1, "y": 2, "z": 3, "w": 4},
        "tint": "#FF000080", "area": [1, 2, 30, 40],
        "switches": [true, false, true],
        "notifications": [{"key": "a", "minutes": 5}, {"key": "b", "optionAlert": false}],
        "revenue": {"ads": 1.5, "iap": 2},
        "single": {"key": "s"}, "limit": "Infinity", "scale": -3
    })");
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.big, 9000000000LL);
    EXPECT_EQ(s.version, 4000000000u);
    EXPECT_DOUBLE_EQ(s.precise, 0.125);
    EXPECT_EQ(s.mood, Mood::Furious);
    EXPECT_EQ(s.logs, kLoad | kVerbose);
    EXPECT_EQ(s.v2, engine::Vector2(1.f, 9.f)); // a member left out keeps its value
    EXPECT_EQ(s.v3, engine::Vector3(1.f, 2.f, 3.f));
    EXPECT_EQ(s.v4, engine::Vector4(1.f, 2.f, 3.f, 4.f));
    EXPECT_FLOAT_EQ(s.tint.r, 1.f);
    // The last two hex digits are alpha: 0x80 is 128, so 128 / 255 gives about 0.502. The
    // tolerance absorbs float rounding.
    EXPECT_NEAR(s.tint.a, 128.f / 255.f, 1e-6);
    EXPECT_EQ(s.area, engine::Rect(1.f, 2.f, 30.f, 40.f));
    EXPECT_EQ(s.switches, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(s.notifications.size(), 2u);
    EXPECT_EQ(s.notifications[0].minutes, 5);
    EXPECT_TRUE(s.notifications[0].optionAlert);
    EXPECT_FALSE(s.notifications[1].optionAlert);
    EXPECT_DOUBLE_EQ(s.revenue.at("iap"), 2.0);
    EXPECT_EQ(s.single.key, "s");
    EXPECT_TRUE(std::isinf(s.limit));
    EXPECT_FLOAT_EQ(s.Scale(), 0.f); // through the setter, which clamps
}

TEST_F(ReflectionTest, EnumsAcceptNameOrDeclaredNumber) {
    // A number has to match a declared enumerator, not merely lie in range: 5 is accepted here,
    // while 3 is refused in the bad-value table below.
    EXPECT_EQ(Read(R"({"mood": 5})").mood, Mood::Furious);
    EXPECT_EQ(Read(R"({"mood": "Angry"})").mood, Mood::Angry);
    // For flags a number may be a combination: 6 is 4 + 2, two flags at once. The text forms are a
    // "|"-separated string or, as in the next check, an array of names.
    EXPECT_EQ(Read(R"({"logs": 6})").logs, kRequests | kVerbose);
    EXPECT_EQ(Read(R"({"logs": ["Requests", "Load"]})").logs, kRequests | kLoad);
}

TEST_F(ReflectionTest, RotationsReadAsEulerDegreesOrNormalisedQuaternion) {
    Settings euler = Read(R"({"rotation": [0, 90, 0]})");
    const engine::Quaternion expected = engine::Quaternion::Euler(0.f, 90.f, 0.f);
    // The dot product of two unit quaternions is 1 when they are equal, so one comparison covers
    // all four components with a small tolerance for the trigonometry. The negated quaternion
    // would give -1 and fail, although it describes the same rotation.
    EXPECT_NEAR(engine::Quaternion::Dot(euler.rotation, expected), 1.f, 1e-5);
    // The quaternion (0, 0, 0, 2) has length 2. Dividing by it gives (0, 0, 0, 1), the identity.
    // An all-zero one has no length to divide by and is an error in the next test.
    Settings quat = Read(R"({"rotation": {"x": 0, "y": 0, "z": 0, "w": 2}})");
    EXPECT_EQ(quat.rotation, engine::Quaternion::Identity());
}

TEST_F(ReflectionTest, BadValuesNameTheFileTheFieldAndTheProblem) {
    // One bad document per row, with the field path and the problem its message must contain.
    // Paths grow with nesting: a list index gives 'v3[1]', a map key 'revenue.ads', and a record
    // inside a list 'notifications[1].minutes'.
    struct Case {
        const char* json;
        const char* field;
        const char* problem;
    };
    // The range rows use numbers that are valid JSON but do not fit the target: 3000000000 exceeds
    // int32, and 1e300 fits a double but not a float, whose maximum is about 3.4e38. The last row
    // fails at the top level, before any field is known, so its field column repeats the file
    // name.
    const Case cases[] = {
        {R"({"cuont": 1})", "field 'cuont'", "unknown field of Settings"},
        {R"({"count": "3"})", "field 'count'", "expected an integer"},
        {R"({"count": 2.5})", "field 'count'", "expected an integer, got 2.5"},
        {R"({"count": 3000000000})", "field 'count'", "out of range for int32"},
        {R"({"version": -1})", "field 'version'", "out of range for uint32"},
        {R"({"flag": 1})", "field 'flag'", "expected true or false"},
        {R"({"speed": 1e300})", "field 'speed'", "out of range for float"},
        {R"({"speed": "NaN"})", "field 'speed'", "expected a finite number, got \"NaN\""},
        {R"({"speed": "-Infinity"})", "field 'speed'", "expected a finite number"},
        {R"({"precise": "Infinity"})", "field 'precise'", "expected a finite number"},
        {R"({"v3": [1, 1e300, 2]})", "field 'v3[1]'", "out of range for float"},
        {R"({"v2": {"x": "NaN"}})", "field 'v2.x'", "expected a finite number"},
        {R"({"area": [0, 0, "Infinity", 1]})", "field 'area[2]'", "expected a finite number"},
        {R"({"tint": [1, 1e300, 0]})", "field 'tint[1]'", "out of range for float"},
        {R"({"tint": [1, "NaN", 0]})", "field 'tint[1]'", "expected a finite number"},
        {R"({"tint": {"a": "-Infinity"}})", "field 'tint.a'", "expected a finite number"},
        {R"({"rotation": [0, "Infinity", 0]})", "field 'rotation[1]'", "expected a finite number"},
        {R"({"v4": [0, 0, true, 0]})", "field 'v4[2]'", "expected a number, got true"},
        {R"({"revenue": {"ads": "NaN"}})", "field 'revenue.ads'", "expected a finite number"},
        {R"({"mood": "Sad"})", "field 'mood'", "'Sad' is not a value of Mood (Calm, Angry, Furious)"},
        {R"({"mood": 3})", "field 'mood'", "3 is not a value of Mood"},
        {R"({"logs": 8})", "field 'logs'", "8 is not a value of Category"},
        {R"({"v3": [1, 2]})", "field 'v3'", "expected Vector3 as [x, y, z]"},
        {R"({"v2": {"q": 1}})", "field 'v2'", "unknown member 'q'"},
        {R"({"rotation": [0, 0, 0, 1]})", "field 'rotation'", "expected Euler degrees"},
        {R"({"rotation": {"x": 0, "y": 0, "z": 0, "w": 0}})", "field 'rotation'", "has no rotation"},
        {R"({"tint": "#GG0000"})", "field 'tint'", "expected a colour"},
        {R"({"numbers": [1, "x"]})", "field 'numbers[1]'", "expected an integer"},
        {R"({"notifications": [{}, {"minutes": true}]})", "field 'notifications[1].minutes'",
         "expected an integer"},
        {R"({"notifications": [{"title": "t"}]})", "field 'notifications[0].title'",
         "unknown field of Notification"},
        {R"({"revenue": {"ads": "x"}})", "field 'revenue.ads'", "expected a number"},
        {R"([1, 2])", "Data/Settings.asset.json", "expected an object of Settings fields"},
    };
    for (const Case& c : cases) {
        // Adds the JSON text to any failure inside the loop, since all rows share the same three
        // checks.
        SCOPED_TRACE(c.json);
        const std::string error = ErrorOf(c.json);
        EXPECT_THAT(error, HasSubstr("Data/Settings.asset.json"));
        EXPECT_THAT(error, HasSubstr(c.field));
        EXPECT_THAT(error, HasSubstr(c.problem));
    }
}

TEST_F(ReflectionTest, RegistrationDescribesFieldsWithKindsTypesAndMetadata) {
    const engine::TypeInfo* info = registry.Find("Settings");
    // ASSERT rather than EXPECT, because the lines below dereference the pointer and the test has
    // to stop here if it is null.
    ASSERT_NE(info, nullptr);
    // Lookup by name and lookup by C++ type must reach the same TypeInfo object, hence the pointer
    // comparison.
    EXPECT_EQ(registry.Find(std::type_index(typeid(Settings))), info);
    const engine::FieldInfo* speed = info->FindField("speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->kind, engine::FieldKind::Float);
    EXPECT_EQ(speed->meta.at("readOnly"), "true");
    EXPECT_EQ(info->FindField("notifications")->typeName, "List<Notification>");
    EXPECT_EQ(info->FindField("mood")->kind, engine::FieldKind::Enum);
    EXPECT_EQ(registry.Find("Probe")->FindField("target")->kind, engine::FieldKind::ObjectRef);
    EXPECT_EQ(registry.Find("Linker")->FindField("probe")->typeName, "Ref<Probe>");

    // writeDefaults needs no Settings instance from the caller. It produces the JSON of the
    // default values, with enums written by name rather than by number.
    engine::JsonWriter writer(registry);
    const auto defaults = info->writeDefaults(writer);
    EXPECT_EQ(defaults["count"], 7);
    EXPECT_EQ(defaults["mood"], "Calm");
    EXPECT_EQ(defaults["label"], "none");
}

TEST_F(ReflectionTest, RegisteringAgainReplacesTheEntry) {
    // The new record declares a single field, so a count of 1 shows that the earlier fields were
    // dropped and not merged. The name count staying at 7 shows that no second entry was added.
    registry.Record<Notification>("Notification").Field("key", &Notification::key);
    EXPECT_EQ(registry.Find("Notification")->fields.size(), 1u);
    EXPECT_EQ(registry.TypeNames().size(),
              7u); // Shape, Square, Notification, Settings, ConfigAsset, Probe, Linker
}

TEST_F(ReflectionTest, WrittenJsonReadsBackToTheSameValues) {
    Settings s;
    s.count = -4;
    s.speed = 0.1f;
    s.mood = Mood::Angry;
    s.logs = static_cast<Category>(kLoad | kRequests);
    s.rotation = engine::Quaternion::Euler(10.f, 20.f, 30.f);
    s.notifications = {{"k", 3, false}};
    s.revenue = {{"a", 0.5}};
    // JSON has no literal for infinity, and nlohmann dumps a non-finite number as null, so the
    // writer has to emit a form that the reader accepts for this field.
    s.limit = -std::numeric_limits<float>::infinity();
    engine::JsonWriter writer(registry);
    const auto json = engine::WriteValue(s, writer);
    EXPECT_EQ(json["speed"].dump(), "0.1"); // the float's shortest text, not 0.10000000149011612
    EXPECT_EQ(json["logs"], "Load|Requests");
    // An object with sorted keys would put "area" ahead of "flag", so this also requires the
    // writer's JSON type to keep insertion order.
    EXPECT_EQ(json.begin().key(), "flag"); // declaration order

    // Going through dump() sends the values through real text, so number formatting is covered as
    // well as the in-memory tree.
    Settings back = Read(json.dump());
    EXPECT_EQ(back.count, -4);
    // Exact equality is intended: the shortest text "0.1" has to parse back to the identical
    // float, with no tolerance.
    EXPECT_EQ(back.speed, 0.1f);
    EXPECT_EQ(back.mood, Mood::Angry);
    EXPECT_EQ(back.logs, s.logs);
    EXPECT_NEAR(engine::Quaternion::Dot(back.rotation, s.rotation), 1.f, 1e-6);
    EXPECT_EQ(back.notifications[0].key, "k");
    EXPECT_FALSE(back.notifications[0].optionAlert);
    EXPECT_EQ(back.limit, s.limit);
}

TEST_F(ReflectionTest, ObjectReferencesOutsideDocumentsAreRefused) {
    Probe probe;
    JsonReader reader(registry, "Data/Probe.asset.json");
    const auto* info = registry.Find("Probe");
    try {
        // The type description and the object's address are passed separately, so `info` has to
        // describe the type of `probe`. The reader is built with no scene or template around it,
        // which is the condition under which the reference in 'target' must be refused.
        engine::detail::ReadRecordFields(*info, &probe, nlohmann::json::parse(R"({"target": "A/B"})"),
                                         reader);
        // FAIL returns from the test, so reaching this line ends it before the message checks in
        // the handler.
        FAIL() << "expected an error";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("field 'target'"));
        EXPECT_THAT(e.what(), HasSubstr("only allowed inside scenes and templates"));
    }
}

TEST(JsonUtilityTest, WritesCompactInOrderAndReadsLeniently) {
    // JsonUtility takes no registry argument, so the types have to be in the global one. Both
    // JsonUtility tests do this and can run in either order, because registering a name again
    // replaces its entry.
    RegisterTestTypes(TypeRegistry::Instance());
    Notification n{"daily", 60, false};
    EXPECT_EQ(engine::JsonUtility::ToJson(n), R"({"key":"daily","minutes":60,"optionAlert":false})");
    // Unknown fields are skipped, missing ones keep their defaults.
    auto back = engine::JsonUtility::FromJson<Notification>(R"({"minutes": 2, "extra": [1]})");
    EXPECT_EQ(back.minutes, 2);
    EXPECT_TRUE(back.optionAlert);
    // Malformed text must also surface as AssetError here, not as the JSON library's own
    // exception, so callers need to catch just one type.
    EXPECT_THROW(engine::JsonUtility::FromJson<Notification>("{not json"), AssetError);
    EXPECT_THROW(engine::JsonUtility::FromJson<Notification>(R"({"minutes": "x"})"), AssetError);
}

TEST(JsonUtilityTest, FloatsFollowTheLoadersRuleAndErrorsNameTheSource) {
    RegisterTestTypes(TypeRegistry::Instance());
    struct Case {
        const char* json;
        const char* problem; // "" when the text reads
    };
    // Leniency covers unknown and missing fields, not bad values. 1e39 is just past the float
    // maximum of about 3.4e38, and a repeated key is an error even though nlohmann by default
    // silently keeps the last value.
    const Case cases[] = {
        {R"({"speed": "NaN"})", "Levels/Table: field 'speed': expected a finite number"},
        {R"({"v3": [0, "Infinity", 0]})", "Levels/Table: field 'v3[1]': expected a finite number"},
        {R"({"tint": [1e39, 0, 0]})",
         "Levels/Table: field 'tint[0]': number 1e+39 is out of range for float"},
        {R"({"speed": 1, "speed": 2})", "Levels/Table: field 'speed': the key \"speed\" appears twice"},
        {R"({"limit": "Infinity"})", ""}, // declared to accept it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // A new object for each case, so a value read by one row cannot satisfy the check of
        // another.
        Settings s;
        try {
            s = engine::JsonUtility::FromJson<Settings>(c.json, "Levels/Table");
        } catch (const AssetError& e) {
            error = e.what();
        }
        // Rows without a problem must leave the error empty and must really have stored the
        // infinity.
        if (*c.problem == '\0') {
            EXPECT_EQ(error, "");
            EXPECT_TRUE(std::isinf(s.limit));
        } else {
            EXPECT_THAT(error, HasSubstr(c.problem));
        }
    }
}

} // namespace

namespace {

// Setters that record the order they ran in.
struct OrderProbe {
    std::vector<std::string> calls;
    int zulu = 0;
    int alpha = 0;
    int GetZulu() const { return zulu; }
    // Logs its own name as it runs, so `calls` ends up holding the order in which the reader
    // invoked the setters.
    void SetZulu(int v) {
        zulu = v;
        calls.push_back("zulu");
    }
    int GetAlpha() const { return alpha; }
    void SetAlpha(int v) {
        alpha = v;
        calls.push_back("alpha");
    }
};

TEST(ReflectionOrderTest, FieldsAreReadInRegistrationOrderWhateverTheDocumentOrder) {
    TypeRegistry registry;
    // "zulu" is registered first, while the document below lists "alpha" first and nlohmann::json
    // would also sort "alpha" first. Only a reader that walks the registered fields, not the
    // document's keys, can produce zulu before alpha.
    registry.Record<OrderProbe>("OrderProbe")
        .Property("zulu", &OrderProbe::GetZulu, &OrderProbe::SetZulu)
        .Property("alpha", &OrderProbe::GetAlpha, &OrderProbe::SetAlpha);
    OrderProbe probe;
    JsonReader reader(registry, "Data/Order.asset.json");
    engine::ReadValue(probe, nlohmann::json::parse(R"({"alpha": 1, "zulu": 2})"), reader);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"zulu", "alpha"}));
    EXPECT_EQ(probe.alpha, 1);
    EXPECT_EQ(probe.zulu, 2);
}

} // namespace
