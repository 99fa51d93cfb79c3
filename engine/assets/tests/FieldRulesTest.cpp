/*
 * Registers a script type, Guard, whose fields carry required marks, value checks, whole-object
 * checks and a codec, then loads small templates that keep or break those rules. The fixture
 * registers Guard and writes the text asset it refers to before each test, and the tests swap only
 * the JSON of the component's fields. Broken rules are looked for in the log, since the load
 * itself only returns null. Mistakes in the registration code are instead expected as exceptions.
 */
#include "AssetsFixture.h"

#include "engine/assets/AssetError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>

using namespace assets_test;
using engine::LogLevel;
using engine::Resources;
using ::testing::HasSubstr;

namespace {

// A script whose fields carry every kind of rule the builder can attach.
class Guard : public engine::Script {
public:
    engine::Ref<engine::GameObject> post;
    std::vector<engine::Ref<engine::GameObject>> route;
    std::shared_ptr<engine::TextAsset> orders;
    int lives = 3;
    // minShift and maxShift are valid only in relation to each other, so they need a check that
    // sees the whole object.
    int minShift = 0;
    int maxShift = 8;
    std::string code = "abc";

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s < 0.f ? 0.f : s; } // would hide a bad value by clamping

private:
    float speed_ = 1.f;
};

// An empty string means the rule holds; any other text is the error message. The lambdas given to
// Check follow the same convention.
std::string ShiftInOrder(const Guard& g) {
    return g.minShift <= g.maxShift ? "" : "minShift must not exceed maxShift";
}

void RegisterGuard(engine::TypeRegistry& r) {
    // Each Required, Check, CheckObject or Codec belongs to the Field or Property just before it,
    // so moving a line changes which field it guards. ShiftInOrder is attached to both shift
    // fields so that a document setting just one of them gets the error on that one.
    r.Component<Guard>("Guard")
        .Field("post", &Guard::post)
        .Required()
        .Field("route", &Guard::route)
        .Required()
        .Field("orders", &Guard::orders)
        .Required()
        .Field("lives", &Guard::lives)
        .Check([](int n) { return n > 0 ? "" : "lives must be above 0"; })
        .Check([](int n) { return n < 10 ? "" : "lives must be below 10"; })
        .Property("speed", &Guard::speed, &Guard::SetSpeed)
        .Check([](float s) {
            // The check has to see the number as written, since SetSpeed would turn -1 into 0.
            // to_string prints -1 as "-1.000000". Both branches must be std::string for the lambda
            // to have a single return type.
            return s >= 0.f ? std::string() : "speed must not be negative, got " + std::to_string(s);
        })
        .Field("minShift", &Guard::minShift)
        .CheckObject(ShiftInOrder)
        .Field("maxShift", &Guard::maxShift)
        .CheckObject(ShiftInOrder)
        // Codes are written in capitals and kept in lower case.
        .Field("code", &Guard::code)
        .Codec(
            [](std::string& out, const nlohmann::json& value, engine::JsonReader& reader) {
                // is_string() has to be tested first, because get_ref throws on a value of another
                // type.
                if (!value.is_string() || value.get_ref<const std::string&>().empty())
                    reader.Fail("expected a code like \"XYZ\", got " + engine::JsonReader::Describe(value));
                // `out` may still hold the default "abc"; without clearing it, "XyZ" would be read
                // as "abcxyz".
                out.clear();
                // The cast to unsigned char is required: tolower has undefined behaviour for
                // negative values, which a plain char above 0x7F may have.
                for (char ch : value.get_ref<const std::string&>())
                    out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            },
            [](const std::string& value, engine::JsonWriter&) {
                std::string upper;
                for (char ch : value)
                    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                return nlohmann::ordered_json(upper);
            });
}

// A template "A" with a child "Post" whose Guard has `fields` (a JSON object's members).
std::string GuardTemplate(const std::string& fields) {
    // `fields` goes between the braces unchanged, so it must be comma-separated members without a
    // trailing comma. The child exists so that the path "A/Post" leads somewhere.
    return R"({"root": {"name": "A", "children": [{"name": "Post"}],
        "components": [{"type": "Guard", "fields": {)" +
           fields + "}}]}}";
}

// Just the three required fields. Cases append to it, so what they add starts with a comma.
const char* kGoodFields = R"("post": "A/Post", "route": ["A", "A/Post"], "orders": "Orders")";

class FieldRulesTest : public AssetsFixture {
protected:
    // "Orders.txt" is what the value "Orders" of the `orders` field resolves to, so it must exist
    // before a template is loaded.
    FieldRulesTest() {
        RegisterGuard(engine::TypeRegistry::Instance());
        Write("Orders.txt", "hold");
    }
};

TEST_F(FieldRulesTest, GoodDocumentReadsThroughChecksAndCodec) {
    Write("Guard.prefab.json",
          GuardTemplate(std::string(kGoodFields) + R"(, "lives": 9, "speed": 2, "code": "XyZ")"));
    auto prefab = Resources::Load<engine::Prefab>("Guard");
    ASSERT_TRUE(prefab) << log().entries().back().message;
    auto* guard = prefab->GetComponent<Guard>();
    // The path must resolve to the child inside this loaded template, not merely to some object
    // named Post.
    EXPECT_EQ(guard->post.Get(), &prefab->root()->transform().Find("Post")->gameObject());
    EXPECT_EQ(guard->orders->text(), "hold");
    // 9 is the highest value that passes both checks on `lives`.
    EXPECT_EQ(guard->lives, 9);
    EXPECT_FLOAT_EQ(guard->speed(), 2.f);
    EXPECT_EQ(guard->code, "xyz");

    // Writing uses the codec's other half: the stored "xyz" comes out as "XYZ", not as the "XyZ"
    // that was read.
    engine::JsonWriter writer(engine::TypeRegistry::Instance());
    const auto* info = engine::TypeRegistry::Instance().Find("Guard");
    EXPECT_EQ(engine::detail::WriteRecordFields(*info, guard, writer)["code"], "XYZ");
}

TEST_F(FieldRulesTest, BrokenRulesFailTheLoadNamingFileObjectAndField) {
    struct Case {
        std::string fields;
        const char* message;
    };
    const std::string good = kGoodFields;
    // Ends just before the field name, so each message below starts with it, as in
    // "...components[0].Guard." + "lives': lives must be above 0".
    const std::string where = "Guard.prefab.json: object 'A': field 'components[0].Guard.";
    // The values are picked to break one rule each. 0 fails the first check on `lives`, while 12
    // passes it and fails the second. minShift 9 exceeds the default maxShift of 8, and maxShift
    // -1 falls below the default minShift of 0.
    const Case cases[] = {
        {R"("route": [], "orders": "Orders")", "post': a required field is missing"},
        {R"("post": null, "route": [], "orders": "Orders")", "post': a required reference is not set"},
        {R"("post": "", "route": [], "orders": "Orders")", "post': a required reference is not set"},
        {R"("post": {"path": ""}, "route": [], "orders": "Orders")",
         "post': a required reference is not set"},
        {R"("post": "A/Gate", "route": [], "orders": "Orders")", "post': no object at path 'A/Gate'"},
        {R"("post": "A/Post", "route": ["A", null], "orders": "Orders")",
         "route[1]': a required entry is not set"},
        {R"("post": "A/Post", "orders": "Orders")", "route': a required field is missing"},
        {R"("post": "A/Post", "route": [])", "orders': a required field is missing"},
        {R"("post": "A/Post", "route": [], "orders": null)", "orders': a required asset is not set"},
        {good + R"(, "lives": 0)", "lives': lives must be above 0"},
        {good + R"(, "lives": 12)", "lives': lives must be below 10"},
        {good + R"(, "speed": -1)", "speed': speed must not be negative, got -1"},
        {good + R"(, "minShift": 9)", "minShift': minShift must not exceed maxShift"},
        {good + R"(, "maxShift": -1)", "maxShift': minShift must not exceed maxShift"},
        {good + R"(, "code": 7)", "code': expected a code like \"XYZ\", got 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        Write("Guard.prefab.json", GuardTemplate(c.fields));
        // Cleared for each case, so that an error from an earlier one cannot satisfy the check
        // below.
        log().Clear();
        EXPECT_FALSE(Resources::Load<engine::Prefab>("Guard"));
        EXPECT_TRUE(log().Contains(LogLevel::Error, where + c.message))
            << (log().entries().empty() ? "no log" : log().entries().back().message);
    }

    // A component that lists no fields at all still owes its required ones.
    Write("Guard.prefab.json", R"({"root": {"name": "A", "components": [{"type": "Guard"}]}})");
    log().Clear();
    EXPECT_FALSE(Resources::Load<engine::Prefab>("Guard"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, where + "post': a required field is missing"));
}

// Checks and codecs chain on the field they belong to, so none can name a field that does not
// exist; what can still go wrong in a registration fails when it runs.
TEST_F(FieldRulesTest, RegistrationMistakesFailAtStartUp) {
    // A separate registry keeps the failed registrations out of the shared instance. The correct
    // one runs first, outside messageOf, so an exception from it fails the test.
    engine::TypeRegistry registry;
    RegisterGuard(registry);
    // Only std::logic_error is turned into text. "no error" contains neither expected message, so
    // a registration that succeeds fails the check.
    const auto messageOf = [](const auto& register_) -> std::string {
        try {
            register_();
        } catch (const std::logic_error& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_THAT(
        messageOf([&] {
            registry.Component<Guard>("Guard").Field("lives", &Guard::lives).Field("lives", &Guard::lives);
        }),
        HasSubstr("Guard: field 'lives' is declared twice"));
    // Only Guard was registered in this registry, so Shape is unknown to it.
    EXPECT_THAT(messageOf([&] { registry.Component<Square>("Square").Base<Shape>(); }),
                HasSubstr("Square: base type Shape must be registered before it"));
}

} // namespace
