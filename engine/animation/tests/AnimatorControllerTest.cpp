/*
 * Checks how controller JSON is read, at three levels of damage. A sound document must load
 * without errors and keep its values, a document with a bad element must still load without that
 * element, and one that is unusable as a whole must give a null controller. The first two get
 * their problems from the errors list passed in; the last also covers Load, which reports to the
 * log instead.
 */
#include "engine/animation/AnimatorController.h"

#include "AnimatorTestController.h"
#include "engine/core/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Searches for a part of the text, so callers need not know the "where:" prefix or the position of
// the error. An empty list gives false.
bool AnyContains(const std::vector<std::string>& errors, const std::string& text) {
    for (const auto& e : errors)
        if (e.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(AnimatorControllerTest, ReadsTheDocumentedFormat) {
    std::vector<std::string> errors;
    auto c = AnimatorController::FromJsonText(test::kRunnerJson, errors);
    ASSERT_NE(c, nullptr);
    // The streamed part is evaluated only when the expectation fails, which means the list is not
    // empty and front() is valid.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(c->name, "Runner");
    ASSERT_EQ(c->parameters.size(), 6u);
    EXPECT_EQ(c->parameters[2].type, AnimatorControllerParameterType::Int);
    EXPECT_EQ(c->parameters[2].defaultInt, 2);
    ASSERT_EQ(c->layers.size(), 2u);
    const AnimatorState& jump = c->layers[0].states[2];
    EXPECT_FALSE(jump.loop);
    EXPECT_FLOAT_EQ(jump.length, 0.5f);
    ASSERT_EQ(jump.transitions.size(), 1u);
    EXPECT_TRUE(jump.transitions[0].hasExitTime);
    EXPECT_EQ(jump.events[0].functionName, "JumpSoundEffect");
    EXPECT_FALSE(c->layers[0].anyStateTransitions[0].canTransitionToSelf);
    EXPECT_FLOAT_EQ(c->layers[1].defaultWeight, 0.5f);
}

// Each document has one bad element: it is reported by name and left out, the rest loads.
TEST(AnimatorControllerTest, BadElementsAreReportedAndLeftOut) {
    struct Case {
        const char* what;
        nlohmann::json patch; // merged into the base document's first state
        const char* error;
    };
    // Each transition has a single fault, so that the expected error is the one that removes it.
    // The misspelt destination, for instance, comes with an exit time, as it would otherwise also
    // count as a transition that can never fire.
    const Case cases[] = {
        {"unknown destination",
         {{"transitions", {{{"to", "Runn"}, {"hasExitTime", true}}}}},
         "unknown state 'Runn'"},
        {"unknown parameter",
         {{"transitions", {{{"to", "B"}, {"conditions", {{{"parameter", "Mvoing"}, {"mode", "if"}}}}}}}},
         "unknown parameter 'Mvoing'"},
        {"mode for another type",
         {{"transitions", {{{"to", "B"}, {"conditions", {{{"parameter", "F"}, {"mode", "if"}}}}}}}},
         "Float parameter 'F' with a mode that does not apply"},
        {"unknown mode",
         {{"transitions", {{{"to", "B"}, {"conditions", {{{"parameter", "F"}, {"mode", "above"}}}}}}}},
         "unknown mode \"above\""},
        {"never fires", {{"transitions", {{{"to", "B"}}}}}, "neither conditions nor an exit time"},
        {"wrong value type", {{"length", "long"}}, "\"length\" has the wrong type"},
        {"zero length", {{"length", 0}}, "length must be above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // F is declared twice with different types, so the checks below can tell which declaration
        // was kept: one parameter remains, and it is the Float.
        nlohmann::json doc = {
            {"parameters", {{{"name", "F"}, {"type", "float"}}, {{"name", "F"}, {"type", "int"}}}},
            {"layers", {{{"name", "Base Layer"}, {"states", {{{"name", "A"}}, {{"name", "B"}}}}}}}};
        // A merge patch replaces the keys it contains and keeps the others, so the state is still
        // named A and gains just the faulty key.
        doc["layers"][0]["states"][0].merge_patch(c.patch);
        std::vector<std::string> errors;
        auto controller = AnimatorController::FromJson(doc, errors);
        // A fatal failure leaves the whole test function, so the remaining cases are skipped as
        // well.
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(AnyContains(errors, c.error)) << (errors.empty() ? "no error" : errors.back());
        EXPECT_TRUE(AnyContains(errors, "parameter 'F' is declared twice"));
        ASSERT_EQ(controller->layers[0].states.size(), 2u);
        EXPECT_TRUE(controller->layers[0].states[0].transitions.empty());
        // For the two length cases this shows that "long" and 0 are not kept: the state stays,
        // with a positive length.
        EXPECT_GT(controller->layers[0].states[0].length, 0.f);
        ASSERT_EQ(controller->parameters.size(), 1u);
        EXPECT_EQ(controller->parameters[0].type, AnimatorControllerParameterType::Float);
    }
}

TEST(AnimatorControllerTest, UnusableDocumentsGiveNoControllerAndSayWhy) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The rows fail one stage after another: parsing the text, the type of the root, then the type
    // of "layers".
    const Case cases[] = {
        {"{ not json", "not valid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"name": "X", "layers": 3})", "\"layers\" must be an array"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(AnimatorController::FromJsonText(c.text, errors), nullptr) << c.text;
        EXPECT_TRUE(AnyContains(errors, c.error)) << c.text;
    }

    // The capture has to exist before Load runs, since Load has no errors list and its message
    // goes to the log.
    ScopedLogCapture capture;
    EXPECT_EQ(AnimatorController::Load("/nonexistent/Runner.json"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "/nonexistent/Runner.json: cannot be read"));
}

} // namespace
} // namespace engine
